"""A Windows program of the tests' own that dies (a division by zero, an
access violation, abort, an exception out of main), under wine: what cout
held is written out before the end, and a file given as its input is left at
the first byte not used. Ctrl-C at wine's console, in tmux, ends a program
busy with output held for a file, and the file gets it."""
import os
import shlex
import shutil
import subprocess
import tempfile
import unittest

from screen import Screen

RUNNER = os.environ["PROGRAM_RUNNER"]
PROGRAM = os.path.join(os.environ["TEST_PROGRAM_DIR"], "dying_program.exe")
HELD = b"Zahl: gelesen 0\r\n"

# how: the status, an exception's code in its low 8 bits, as wine ends with it
# (0xC0000094, 0xC0000005), and 3 for abort, as the C run time ends it.
# wine's debugger, started at a crash, would write its report into the
# output and end with a status of its own now and then: Windows has none.
WITHOUT_DEBUGGER = dict(os.environ, WINEDLLOVERRIDES="winedbg.exe=d")
ENDS = {"divide": 0x94, "fault": 0x05, "abort": 3, "throw": 3}


class WineEnds(unittest.TestCase):
    def test_a_program_that_dies_keeps_what_cout_held_and_the_rest_of_its_input_file(self):
        for how, status in ENDS.items():
            with self.subTest(how), tempfile.TemporaryFile() as given, tempfile.TemporaryFile() as out:
                given.write(b"0\nweiter\n")
                given.seek(0)
                done = subprocess.run([RUNNER, PROGRAM, how], stdin=given, stdout=out, stderr=subprocess.DEVNULL,
                                      timeout=120, check=False, env=WITHOUT_DEBUGGER)
                out.seek(0)
                self.assertEqual(out.read(), HELD)
                self.assertEqual(done.returncode, status)
                self.assertEqual(given.read(), b"\nweiter\n")


    @unittest.skipUnless(shutil.which("tmux"), "tmux gives wine's process the terminal's Ctrl-C")
    def test_ctrl_c_ends_a_busy_program_and_what_cout_held_reaches_its_file(self):
        # wine ends the process with status 0 where Windows gives STATUS_CONTROL_C_EXIT: only the output is held to it.
        with tempfile.TemporaryDirectory() as scratch:
            given, out, said = (os.path.join(scratch, name) for name in ("given", "out", "said"))
            with open(given, "wb") as f:
                f.write(b"5\n")
            line = "%s busy < %s > %s 2> %s; exec sleep 600" % (shlex.join([RUNNER, PROGRAM]), shlex.quote(given),
                                                                 shlex.quote(out), shlex.quote(said))
            screen = Screen(None, line=line)
            self.addCleanup(screen.close)
            screen.wait(lambda: read(said).startswith(b"rechnet"), "the loop", 30.0)
            self.assertEqual(read(out), b"Zahl: ")  # the line after it is held
            screen.press("C-c")
            screen.wait(lambda: read(out) == b"Zahl: gelesen 5\r\n", "the held line in the file", 10.0)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return b""


if __name__ == "__main__":
    unittest.main()
