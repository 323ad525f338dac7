"""The shape `tabs` in tmux, as the Linux and the Windows tests drive it:
twelve Backspaces and an x after the prompt "ab<tab>c:", Enter, then the
number 5 after a prompt of nine tabs."""
from screen import Screen

# The echo of Backspace went back ten columns, to the line's start, and the
# x stands where the a stood; the prompt of tabs ends at column 77.
BACK_TO_THE_START = ["xb      c:", " " * 72 + "Zahl:5", "Gelesen 5"]


def tabs_screen(test, command, start=5.0):
    """Runs the shell command `command`, which starts tabs, in tmux, and
    types as above; the screen's first three lines."""
    screen = Screen(None, line="%s; exec sleep 600" % command)
    test.addCleanup(screen.close)
    screen.wait(lambda: "c:" in screen.text(), "the prompt", start)
    screen.wait_for_key_mode()
    screen.press(*["BSpace"] * 12)  # the last two stop at the start
    screen.type("x")
    screen.press("Enter")
    screen.wait(lambda: "Zahl:" in screen.text(), "the prompt of tabs")
    screen.type("5")
    screen.press("Enter")
    screen.wait(lambda: "Gelesen 5" in screen.text(), "the number read")
    return screen.lines()[:3]
