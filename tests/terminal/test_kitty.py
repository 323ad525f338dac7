"""A real kitty (headless, under Xvfb with Mesa's software renderer), keys
typed into it with xdotool: the keyboard protocol asked, pushed and popped,
and the PC's code of each key that the older forms could not tell apart."""
import os
import time
import unittest

from x_display import XDisplay, pc_keys_for

KEYS = pc_keys_for("kitty")

CODES = os.path.join(os.environ["BUILD_DIR"], "tests", "shapes", "codes")


class RealKitty(unittest.TestCase):
    def start(self, then):
        """kitty with the shape `codes`, whose output goes to codes.txt (its
        echo and the protocol to kitty), then the shell command `then`."""
        x = XDisplay(self)
        x.start(["kitty", "--config", "NONE", "-o", "clear_all_shortcuts=yes", "sh", "-c",
                 "%s > codes.txt; %s; sleep 30" % (CODES, then)])
        x.focus(["--class", "kitty"])
        return x

    def test_each_key_gives_the_pcs_code(self):
        x = self.start("echo $? > status.txt")
        read, expected = x.codes_of_keys(KEYS, 0.05)
        self.assertEqual(read, expected)

    def test_the_shell_after_the_program_gets_the_older_forms_again(self):
        # After the pop, Escape is one byte again.
        x = self.start("python3 -c \"import os, tty; tty.setraw(0); "
                       "open('after.txt', 'w').write(repr(os.read(0, 100)))\"")
        x.first_key("codes.txt")
        x.key("Escape")
        x.wait_for("codes.txt", " 27\n")
        x.key("q")
        time.sleep(0.5)
        x.key("Escape")
        x.wait_for("after.txt", "'")
        self.assertEqual(x.file("after.txt"), repr(b"\x1b"))


if __name__ == "__main__":
    unittest.main()
