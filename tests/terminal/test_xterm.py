"""A real xterm (under Xvfb), keys typed into it with xdotool: it names
itself as no terminal that speaks the keyboard protocol, so the layer writes
nothing of it, and its keys give the PC's codes in the older forms as they
always did. What the program writes to the terminal is taken by `script`,
whose pty stands between xterm and the program."""
import os
import unittest

from x_display import XDisplay

CODES = os.path.join(os.environ["BUILD_DIR"], "tests", "shapes", "codes")

# xterm's keys in the older forms, with the PC's codes for each.
KEYS = [("n", [110]), ("Up", [0, 72]), ("ctrl+Left", [0, 115]), ("F1", [0, 59]), ("shift+Tab", [0, 15]),
        ("ctrl+a", [1]), ("BackSpace", [8]), ("Return", [13])]


class RealXterm(unittest.TestCase):
    def test_nothing_of_the_protocol_and_the_keys_as_before(self):
        x = XDisplay(self)
        command = ["xterm", "-e", "sh", "-c", "script -q -c '%s > codes.txt' written.txt; echo $? > status.txt; sleep 30"
                   % CODES]
        # Now and then, on a loaded machine, no xterm window ever comes up:
        # that one is ended and another started, three at the most.
        for attempt in range(3):
            xterm = x.start(command)
            try:
                x.focus(["--class", "xterm"], timeout=20)
                break
            except AssertionError:
                xterm.kill()
                xterm.wait()
                if attempt == 2:
                    raise
        before = x.first_key("codes.txt")
        for key, _ in KEYS:
            x.key(key)
        x.key("q")
        x.wait_for("status.txt", "0")
        self.assertEqual(x.codes("codes.txt"), before + [code for _, codes in KEYS for code in codes] + [113])
        with open(os.path.join(x.dir, "written.txt"), "rb") as f:
            written = f.read()
        self.assertIn(b"n", written)  # the echo went through script
        for question in (b"\x1b[?u", b"\x1b[>", b"\x1b[<u", b"\x1b[c"):
            self.assertNotIn(question, written)


if __name__ == "__main__":
    unittest.main()
