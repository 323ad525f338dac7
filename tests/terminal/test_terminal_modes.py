"""The terminal's settings after every way a key-reading program can end.

Each program runs at a real pseudo-terminal under a session leader with job
control; `stty -g` before and after must agree."""
import copy
import fcntl
import os
import signal
import tempfile
import termios
import unittest

from dialogue import KEY_PROGRAMS, RUNNER
from session import Session, stty_g

# qemu-user keeps the host's real-time signals 34 and 35 (SIGRTMIN and the
# next) for itself: one sent to it ends qemu at once, and the program under it
# never learns of it. Under the emulator the first that a program can be sent
# is the one after them.
FIRST_REAL_TIME = signal.SIGRTMIN + 2 if RUNNER else signal.SIGRTMIN
FATAL = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGPIPE)
# Every other signal whose default action ends the process, faults included.
ALSO_FATAL = (signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM, signal.SIGPROF, signal.SIGXCPU,
              signal.SIGXFSZ, signal.SIGPWR, signal.SIGSYS, signal.SIGSTKFLT, signal.SIGIO, signal.SIGSEGV,
              signal.SIGBUS, signal.SIGFPE, signal.SIGILL, signal.SIGABRT, signal.SIGTRAP, FIRST_REAL_TIME,
              signal.SIGRTMIN + 5, signal.SIGRTMAX)
# qemu-user may take a fault's signal sent from outside for a fault of its
# own code (SIGSEGV): under it the test sends only the signals of no fault.
if RUNNER:
    ALSO_FATAL = tuple(sig for sig in ALSO_FATAL
                       if sig not in (signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE, signal.SIGILL))
# Built with AddressSanitizer, a program has the sanitizer's own handlers of
# these: the console restores the terminal and calls them, and the sanitizer
# reports and ends the program with its status 1.
SANITIZER_HANDLES = (signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE) if os.environ.get("SANITIZED") == "1" else ()


def same_bytes(settings):
    """Settings with every key as bytes (Python gives VMIN and VTIME as numbers without ICANON)."""
    return settings[:6] + [[bytes([c]) if isinstance(c, int) else c for c in settings[6]]]


class TerminalModes(unittest.TestCase):
    def start(self, name, **options):
        session = Session(name, **options)
        self.addCleanup(session.close)
        session.wait_for_key_mode()
        return session

    def test_a_normal_end_restores_the_terminal(self):
        endings = [("compass", b"\r", "exit 0"), ("dragons", b"n\r", "exit 0"), ("treasure", b"\r", "exit 0"),
                   ("treasure", b"wwws", "exit 0"),  # through exit()
                   ("shades", b"x", "exit 0"), ("shades", b"\x1b[A", "exit 0")]
        for name, keys, report in endings:
            with self.subTest(program=name, keys=keys):
                session = self.start(name)
                session.type(keys)
                self.assertEqual(session.report(), report)
                self.assertEqual(session.settings(), session.before)

    def test_death_by_a_signal_during_getche_restores_the_terminal(self):
        for name in KEY_PROGRAMS:
            for sig in FATAL:
                with self.subTest(program=name, signal=sig.name):
                    session = self.start(name)
                    os.kill(session.pid, sig)
                    self.assertEqual(session.report(), "signal %d" % sig)
                    self.assertEqual(session.settings(), session.before)

    def test_death_by_any_signal_that_ends_the_process_restores_the_terminal(self):
        for name in ("compass", "shades"):
            for sig in ALSO_FATAL:
                with self.subTest(program=name, signal=signal.strsignal(sig)):
                    session = self.start(name)
                    os.kill(session.pid, sig)
                    self.assertEqual(session.report(), "exit 1" if sig in SANITIZER_HANDLES else "signal %d" % sig)
                    self.assertEqual(session.settings(), session.before)

    def test_a_write_beyond_the_file_size_limit_restores_the_terminal(self):
        # (ulimit -f 0; compass > out): the program's own write raises SIGXFSZ,
        # at its first flush, right after it has put the terminal into key mode.
        with tempfile.TemporaryFile() as out:
            session = Session("compass", stdout=out.fileno(), file_size_limit=0)
            self.addCleanup(session.close)
            self.assertEqual(session.report(), "signal %d" % signal.SIGXFSZ)
            self.assertEqual(session.settings(), session.before)

    def test_a_stop_it_cannot_catch_then_the_shells_line_mode_then_a_continue(self):
        for name in ("compass", "dragons", "treasure"):
            with self.subTest(program=name):
                session = self.start(name)
                os.kill(session.pid, signal.SIGSTOP)
                self.assertEqual(session.report(), "stopped %d" % signal.SIGSTOP)
                # The shell takes the terminal and puts its own line mode on it.
                termios.tcsetattr(session.slave, termios.TCSANOW, session.line_mode)
                os.kill(session.pid, signal.SIGCONT)
                self.assertEqual(session.report(), "continued")
                session.wait_for_key_mode()
                session.type(b"n")
                session.wait_for_output(b"Ihre Position ist 10, 9")  # a key, without Enter
                session.type(b"\r")  # Enter is 13 again, and ends the walk
                self.assertEqual(session.report(), "exit 0")
                self.assertEqual(session.settings(), session.before)

    def test_a_setting_changed_while_stopped_stays_at_the_continue_and_at_the_end(self):
        # As `stty intr ^A` in a shell that puts nothing back itself (dash -i -m),
        # after a stop the program could catch and after one it could not.
        for stop in (signal.SIGTSTP, signal.SIGSTOP):
            with self.subTest(stop=stop.name):
                session = self.start("compass")
                os.kill(session.pid, stop)
                self.assertEqual(session.report(), "stopped %d" % stop)
                changed = list(session.line_mode)
                changed[6] = list(changed[6])
                changed[6][termios.VINTR] = b"\x01"
                termios.tcsetattr(session.slave, termios.TCSANOW, changed)
                after_the_change = session.settings()
                os.kill(session.pid, signal.SIGCONT)
                self.assertEqual(session.report(), "continued")
                session.wait_for_key_mode()
                self.assertEqual(termios.tcgetattr(session.slave)[6][termios.VINTR], b"\x01")
                session.type(b"n")
                session.wait_for_output(b"Ihre Position ist 10, 9")
                session.type(b"\r")
                self.assertEqual(session.report(), "exit 0")
                self.assertEqual(session.settings(), after_the_change)

    def test_every_change_made_while_stopped_is_kept_and_the_key_reader_takes_the_new_erase_key(self):
        # From another shell, while the program is stopped: a key changed on
        # what the terminal has then (its line mode after SIGTSTP, the
        # program's key mode after SIGSTOP in a shell that puts nothing back),
        # or modes put on the shell's own line mode. A key changed on key mode
        # is kept on the terminal's own line mode; other modes are kept as made.
        def key(index, value):
            def change(settings):
                settings[6][index] = value
            return change

        def modes_off(iflag, oflag, lflag):
            def change(settings):
                settings[0] &= ~iflag
                settings[1] &= ~oflag
                settings[3] &= ~lflag
            return change

        raw = modes_off(termios.BRKINT | termios.ICRNL | termios.INPCK | termios.ISTRIP | termios.IXON, termios.OPOST,
                        termios.ECHO | termios.ICANON | termios.IEXTEN | termios.ISIG)
        changes = [("stty erase ^H", "as it is", key(termios.VERASE, b"\x08")),
                   ("stty intr ^A", "as it is", key(termios.VINTR, b"\x01")),
                   ("stty raw", "line mode", raw),
                   ("stty -icanon -echo -isig", "line mode", modes_off(0, 0, termios.ICANON | termios.ECHO | termios.ISIG))]
        for stop in (signal.SIGTSTP, signal.SIGSTOP):
            for what, on, change in changes:
                with self.subTest(stop=stop.name, change=what):
                    session = self.start("compass")
                    os.kill(session.pid, stop)
                    self.assertEqual(session.report(), "stopped %d" % stop)
                    changed = copy.deepcopy(termios.tcgetattr(session.slave) if on == "as it is" else session.line_mode)
                    change(changed)
                    termios.tcsetattr(session.slave, termios.TCSANOW, changed)
                    kept = copy.deepcopy(session.line_mode) if on == "as it is" else changed
                    if on == "as it is":
                        change(kept)
                    os.kill(session.pid, signal.SIGCONT)
                    self.assertEqual(session.report(), "continued")
                    session.wait_for_key_mode()
                    if what == "stty erase ^H":
                        session.type(b"\x7f")  # no erase key now: DEL, 127, whose glyph is the house
                        session.wait_for_output("\u2302".encode())
                    session.type(b"n")
                    session.wait_for_output(b"Ihre Position ist 10, 9")
                    session.type(b"\r")
                    self.assertEqual(session.report(), "exit 0")
                    self.assertEqual(same_bytes(termios.tcgetattr(session.slave)), same_bytes(kept))

    def test_standard_input_left_non_blocking(self):
        for name in KEY_PROGRAMS:
            with self.subTest(program=name):
                session = Session(name, nonblocking=True)
                self.addCleanup(session.close)
                session.wait_for_key_mode()
                session.drain(0.2)  # the program waits: no end of input
                session.type(b"\r")
                self.assertEqual(session.report(), "exit 0")
                self.assertEqual(session.settings(), session.before)

    def test_the_echo_reaches_the_terminal_when_standard_input_is_read_only(self):
        # As `compass < /dev/tty`: standard input opened on the terminal for reading only.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            arrangements = [("output on the terminal", {}),
                            ("output to a file, errors on the terminal", {"stdout": out.fileno()}),
                            ("output and errors to files", {"stdout": out.fileno(), "stderr": err.fileno()})]
            for what, descriptors in arrangements:
                with self.subTest(what):
                    session = self.start("compass", read_only_stdin=True, **descriptors)
                    session.type(b"n")
                    # On the terminal the prompt's own n's stand there already.
                    session.wait_for_output(b"n" if descriptors else b"(n, s, o, w): n", timeout=2.0)
                    session.type(b"\r")
                    self.assertEqual(session.report(), "exit 0")
                    shown = session.drain(0.1)
                    if not descriptors:
                        self.assertIn(b"(n, s, o, w): n\r", shown)
                        self.assertIn(b"\rBeenden", shown)  # Enter's echo took the cursor back
                    else:
                        self.assertEqual(shown, b"n\r")     # the screen shows the echo alone

    def test_backspace_is_left_to_the_terminal_when_output_goes_elsewhere(self):
        # The terminal stops the second at the start of the line (see test_reports in tmux).
        with tempfile.TemporaryFile() as out:
            session = self.start("compass", stdout=out.fileno())
            session.type(b"x\x7f\x7f\r")
            self.assertEqual(session.report(), "exit 0")
            self.assertEqual(session.drain(0.1), b"x\b\b\r")

    def test_a_stop_gives_the_terminal_back_and_a_continue_takes_key_mode_up_again(self):
        for name in KEY_PROGRAMS:
            with self.subTest(program=name):
                session = self.start(name)
                os.kill(session.pid, signal.SIGTSTP)
                self.assertEqual(session.report(), "stopped %d" % signal.SIGTSTP)
                self.assertEqual(session.settings(), session.before)
                os.kill(session.pid, signal.SIGCONT)
                self.assertEqual(session.report(), "continued")
                session.wait_for_key_mode()
                if name != "shades":
                    session.type(b"n")
                    session.wait_for_output(b"Ihre Position ist 10, 9")  # the walk goes on
                session.type(b"\r")
                self.assertEqual(session.report(), "exit 0")
                self.assertEqual(session.settings(), session.before)

    def test_a_hung_up_terminal_is_the_end_of_input(self):
        for name in KEY_PROGRAMS:
            with self.subTest(program=name):
                session = self.start(name)
                os.close(session.master)
                self.assertIn(session.report(timeout=3.0), ("exit 1", "signal %d" % signal.SIGHUP))

    @unittest.skipUnless(os.geteuid() == 0, "vhangup needs root")
    def test_a_terminal_hung_up_under_the_program_is_the_end_of_input_and_keeps_its_settings(self):
        # A hang-up that leaves the terminal in place, so that its settings can
        # be read again afterwards through a new descriptor.
        for name in KEY_PROGRAMS:
            with self.subTest(program=name):
                session = self.start(name)
                path = os.ttyname(session.slave)
                fcntl.ioctl(session.slave, getattr(termios, "TIOCVHANGUP", 0x5437))
                self.assertIn(session.report(timeout=3.0), ("exit 1", "signal %d" % signal.SIGHUP))
                again = os.open(path, os.O_RDWR | os.O_NOCTTY)
                self.addCleanup(os.close, again)
                self.assertEqual(stty_g(again), session.before)

    def test_a_hang_up_in_the_middle_of_a_key_sequence(self):
        for name in KEY_PROGRAMS:
            with self.subTest(program=name):
                session = self.start(name)
                session.type(b"\x1b[1;")
                session.drain(0.01)
                os.close(session.master)
                # The end completes the key begun, as a pause would (an unlisted
                # one: 0, 0), and the next key finds the end: shades has ended
                # on the first code by then.
                endings = ("exit 0",) if name == "shades" else ("exit 1", "signal %d" % signal.SIGHUP)
                self.assertIn(session.report(timeout=3.0), endings)

    def test_output_to_a_full_device_the_walk_goes_on(self):
        for name in ("compass", "dragons", "treasure"):
            with self.subTest(program=name), open("/dev/full", "wb") as full:
                session = self.start(name, stdout=full.fileno())
                session.type(b"nn")
                session.wait_for_output(b"nn")  # the echo is the terminal's, and goes on
                session.type(b"\r")
                self.assertEqual(session.report(), "exit 0")
                self.assertEqual(session.settings(), session.before)

    def test_output_to_a_pipe_whose_reader_has_gone(self):
        for name in ("compass", "dragons", "treasure"):
            with self.subTest(program=name):
                read_end, write_end = os.pipe()
                session = self.start(name, stdout=write_end)
                os.close(write_end)
                self.assertIn(b"(n, s, o, w): ", os.read(read_end, 4096))
                os.close(read_end)
                session.type(b"n")  # the next report has no reader
                self.assertEqual(session.report(), "signal %d" % signal.SIGPIPE)
                self.assertEqual(session.settings(), session.before)

    def test_keys_typed_before_the_program_started_are_kept(self):
        # Still in the terminal's line mode, waiting for Enter: the switch to
        # key mode must not throw them away.
        session = Session("compass", typed_ahead=b"nno")
        self.addCleanup(session.close)
        session.wait_for_output(b"Ihre Position ist 11, 8")
        session.type(b"\r")
        self.assertEqual(session.report(), "exit 0")
        out = session.drain(0.2).decode("utf-8")
        self.assertIn("Ihre Position ist 11, 8", out)
        self.assertEqual(session.settings(), session.before)

    def test_keys_typed_ahead_are_each_echoed_once_and_none_is_lost(self):
        session = self.start("compass")
        session.type(b"nnnos\r")
        self.assertEqual(session.report(), "exit 0")
        out = session.drain(0.2).decode("utf-8")
        self.assertEqual(out.count("(n, s, o, w): n"), 3)
        self.assertIn("(n, s, o, w): o", out)
        self.assertIn("Ihre Position ist 11, 8", out)
        self.assertEqual(session.settings(), session.before)

    def assert_nothing_left_for_the_shell(self, session):
        # Whatever is still in the terminal would go to the shell next.
        attributes = termios.tcgetattr(session.slave)
        attributes[3] &= ~termios.ICANON
        termios.tcsetattr(session.slave, termios.TCSANOW, attributes)
        fcntl.fcntl(session.slave, fcntl.F_SETFL, os.O_NONBLOCK)
        with self.assertRaises(BlockingIOError):
            os.read(session.slave, 100)

    def test_a_program_that_ends_on_the_first_code_leaves_none_of_the_key_behind(self):
        session = self.start("shades")
        session.type(b"\x1b[15~")  # F5
        self.assertEqual(session.report(), "exit 0")
        self.assert_nothing_left_for_the_shell(session)

    def test_the_terminals_reports_are_no_keys_and_leave_nothing_behind(self):
        reports = [b"\x1b[M #!", b"\x1b[<0;12;7M", b"\x1b]11;rgb:0000/0000/0000\x07", b"\x1bP1$r0m\x1b\\",
                   b"\x1b[200~"]
        for report in reports:
            with self.subTest(report=report):
                session = self.start("shades")
                session.type(report)
                session.drain(0.2)
                self.assertEqual(session.output, b"")  # no key yet: shades still waits
                session.type(b"x")
                self.assertEqual(session.report(), "exit 0")
                self.assertTrue(session.drain(0.1).endswith(b"x"))
                self.assert_nothing_left_for_the_shell(session)


if __name__ == "__main__":
    unittest.main()
