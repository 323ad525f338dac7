"""The shape `menu` in tmux, as the Linux and the Windows tests drive it: a
key, a number typed with the console's own echo and editing, a key again."""
from screen import Screen

# What the screen shows when the key 1, the number 21 and the key x are read.
READ_1_21_X = ["Wahl: 1", "Zahl: 21", "Gelesen 49 und 21", "Taste: x", "Taste 120"]


def menu_screen(test, command, type_number, start=5.0):
    """Runs the shell command `command`, which starts the menu, in tmux: types
    the key 1, then at the question calls `type_number(screen)` and presses
    Enter, then types the key x. The screen's first five lines. `start` is
    how long the menu may take to appear."""
    screen = Screen(None, line="%s; exec sleep 600" % command)
    test.addCleanup(screen.close)
    screen.wait(lambda: "Wahl:" in screen.text(), "the menu", start)
    screen.type("1")
    screen.wait(lambda: "Zahl:" in screen.text(), "the question")
    type_number(screen)
    screen.press("Enter")
    screen.wait(lambda: "Taste:" in screen.text(), "the key's question")
    screen.type("x")
    screen.wait(lambda: "Taste 120" in screen.text(), "the key read")
    return screen.lines()[:5]
