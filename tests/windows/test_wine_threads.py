"""The two-thread stress program of the library's tests, built for Windows
and run under wine: each statement's line whole, none lost, and two readers
taking turns."""
import os
import subprocess
import unittest

from dialogue import RUNNER
from test_threads import Written, read_lines_check

STRESS = os.environ["STRESS"]


class UnderWine(unittest.TestCase):
    def run_stress(self, mode, count, given=b""):
        done = subprocess.run(RUNNER + [STRESS, mode, str(count)], input=given, capture_output=True, timeout=600,
                              check=False)
        self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace")[-2000:])
        return done.stdout

    def test_two_writers_leave_every_line_whole(self):
        count = 300000
        Written.check(self, self.run_stress("write", count), count)

    def test_two_readers_take_turns_and_lose_no_number(self):
        count = 20000
        read_lines_check(self, self.run_stress("read", count, Written.numbers(count)), count)


if __name__ == "__main__":
    unittest.main()
