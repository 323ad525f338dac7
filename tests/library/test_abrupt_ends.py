"""A program of one's own that dies (a division by zero, an exception out of
main, abort, a fault, a signal from outside), built against the installed
library: what cout held is written out, a file's rest is left for its next
reader, and the program dies by the same signal, through a pipe and into a
file as at a terminal."""
import os
import resource
import signal
import subprocess
import tempfile
import unittest

from dialogue import RUNNER
from own_program import LibraryInScratch, compiler, installed_library, run

HERE = os.path.dirname(__file__)
# Built with the sanitizers, a program has AddressSanitizer's own handler of
# a fault, and the undefined-behaviour sanitizer finds the division by zero
# before it faults: each reports and ends the program with its status 1,
# after the layer has written out.
SANITIZED = os.environ.get("SANITIZED") == "1"
FAULT_STATUS = 1 if SANITIZED else -signal.SIGSEGV
DIVISION_STATUS = 1 if SANITIZED else -signal.SIGFPE
# A 64-bit ARM's division by zero gives 0 and no signal.
DIVISION_TRAPS = SANITIZED or os.environ.get("TARGET_PROCESSOR") != "aarch64"
HELD = b"Zahl: gelesen 5\r\n"
# qemu-user keeps the first two real-time signals for itself: under it the
# program is sent the third.
REAL_TIME = signal.SIGRTMIN + 2 if RUNNER else signal.SIGRTMIN
SIGNALS_FROM_OUTSIDE = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT, signal.SIGPIPE, signal.SIGUSR1,
                        signal.SIGALRM, signal.SIGXCPU, REAL_TIME)
# Read up to the number 5: what follows it on its line is the next reader's.
GIVEN, REST = b"5\nweiter\n", b"\nweiter\n"


def no_core():
    """A fault, abort and SIGQUIT leave no core file behind."""
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


class AbruptEnds(LibraryInScratch, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.program = os.path.join(cls.scratch.name, "dying")
        cxx, flags, link = compiler()
        # As a learner builds it: with the compiler's defaults, exceptions included.
        run([cxx] + flags + ["-std=c++20", "-O2", "-I", os.path.join(cls.prefix, "include", "pcdialoge"),
                             os.path.join(HERE, "dying.cpp"), installed_library(cls.prefix)] + link
            + ["-o", cls.program])

    def input_file(self, given):
        f = tempfile.TemporaryFile()
        self.addCleanup(f.close)
        f.write(given)
        f.seek(0)
        return f

    def run_to_a_file(self, how, given, kill=None):
        """Runs the program with a file in and a file out; returns what it
        wrote, its status, and where it left the input file's offset."""
        stdin, out = self.input_file(given), tempfile.TemporaryFile()
        self.addCleanup(out.close)
        process = subprocess.Popen(RUNNER + [self.program, how], stdin=stdin, stdout=out, stderr=subprocess.PIPE,
                                   preexec_fn=no_core)
        if kill is not None:
            self.assertEqual(process.stderr.readline(), b"wartet\n")
            process.send_signal(kill)
        process.wait(timeout=30)
        process.stderr.close()
        out.seek(0)
        return out.read(), process.returncode, stdin.read()

    def test_a_division_by_a_typed_zero_shows_every_line_up_to_the_crash(self):
        done = subprocess.run(RUNNER + [self.program, "divide"], input=b"7\n2\nj8\n0\n", stdout=subprocess.PIPE, timeout=30,
                              check=False)
        shown = b"Dividend: Divisor: 7 / 2 = 3\r\nNoch einmal (j/n)? Dividend: Divisor: 8 / 0 = "
        if DIVISION_TRAPS:
            self.assertEqual((done.stdout, done.returncode), (shown, DIVISION_STATUS))
        else:  # the quotient is 0, and the end of the input ends the program
            self.assertEqual((done.stdout, done.returncode), (shown + b"0\r\nNoch einmal (j/n)? ", 1))

    def test_a_crash_keeps_what_cout_held_and_the_rest_of_the_file(self):
        crashes = [("throw", -signal.SIGABRT), ("abort", -signal.SIGABRT), ("fault", FAULT_STATUS)]
        for how, status in crashes:
            with self.subTest(how):
                self.assertEqual(self.run_to_a_file(how, GIVEN), (HELD, status, REST))
                piped = subprocess.run(RUNNER + [self.program, how], input=GIVEN, capture_output=True, timeout=30, check=False,
                                       preexec_fn=no_core)
                self.assertEqual((piped.stdout, piped.returncode), (HELD, status))

    def test_a_signal_from_outside_keeps_what_cout_held_and_the_rest_of_the_file(self):
        for sig in SIGNALS_FROM_OUTSIDE:
            with self.subTest(signal=signal.strsignal(sig)):
                self.assertEqual(self.run_to_a_file("wait", GIVEN, kill=sig), (HELD, -sig, REST))

    def test_a_handler_of_the_programs_own_that_ends_at_once_finds_it_all_written_out_and_handed_back(self):
        self.assertEqual(self.run_to_a_file("own_exit", GIVEN, kill=signal.SIGTERM), (HELD, 7, REST))

    def test_a_handler_of_the_programs_own_that_returns_leaves_the_output_and_the_reading_as_they_were(self):
        self.assertEqual(self.run_to_a_file("own_return", b"5\n7\nweiter\n"),
                         (HELD + b"dann 7 nach dem Handler\r\n", 0, b"\nweiter\n"))

    def test_only_a_kill_that_cannot_be_caught_loses_what_cout_held(self):
        # The prompt went out before the read; the line after it and the file's rest are lost.
        self.assertEqual(self.run_to_a_file("wait", GIVEN, kill=signal.SIGKILL), (b"Zahl: ", -signal.SIGKILL, b""))


if __name__ == "__main__":
    unittest.main()
