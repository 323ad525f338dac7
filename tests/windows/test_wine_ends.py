"""A Windows program of the tests' own that dies (a division by zero, an
access violation, abort, an exception out of main), under wine: what cout
held is written out before the end, and a file given as its input is left at
the first byte not used."""
import os
import subprocess
import tempfile
import unittest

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


if __name__ == "__main__":
    unittest.main()
