"""The Windows console's keys under wine, from real key events: a console
window of wine's own under Xvfb, keys typed into it with xdotool, each
giving the PC's code (the mapping's every case is the unit tests')."""
import os
import unittest

from x_display import XDisplay, pc_keys_for

KEYS = pc_keys_for("wine")


class WineConsoleKeys(unittest.TestCase):
    def test_each_key_gives_the_pcs_code(self):
        x = XDisplay(self)
        codes = os.path.join(os.environ["SHAPES_DIR"], "codes.exe")
        # cmd in wine's console window runs codes with its output in a file;
        # its keys are the window's key events.
        with open(os.path.join(x.dir, "run.bat"), "w", newline="\r\n") as f:
            f.write('"%s" > codes.txt\necho %%errorlevel%% > status.txt\n' % codes.replace("/", "\\"))
        # A desktop of its own: its window is on this display, whatever the
        # wine server's other desktop has.
        x.start([os.environ["PROGRAM_RUNNER"], "explorer", "/desktop=keys,640x480", "wineconsole", "cmd", "/c",
                 "run.bat"])
        x.focus(["--name", "Wine desktop"])
        read, expected = x.codes_of_keys(KEYS, 0.1)
        self.assertEqual(read, expected)


if __name__ == "__main__":
    unittest.main()
