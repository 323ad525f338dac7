"""Programs of one's own, of shapes the nine do not have, at a real pty, in
tmux and through pipes: a key and a line in one program, a child process,
the program's own signal handlers, a fault in key mode, output after main."""
import os
import select
import shlex
import signal
import subprocess
import tempfile
import unittest

import dialogue
from dialogue import RUNNER
from menu_screen import READ_1_21_X, menu_screen
from screen import Screen
from tabs_screen import BACK_TO_THE_START, tabs_screen
from session import Session

SHAPES = os.environ.get("SHAPES_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build", "release",
                                                   "tests", "shapes"))
SANITIZED = os.environ.get("SANITIZED") == "1"
# cout's CR LF, with the CR that the terminal's output processing adds to a line feed.
NEW_LINE = b"\r\r\n"


def shape(name):
    return os.path.join(SHAPES, name)


def shape_command(name):
    """The command that starts a shape (under the emulator where there is one)."""
    return RUNNER + [shape(name)]


def shape_line(name):
    """A shell's command line that starts a shape."""
    return shlex.join(shape_command(name))


class AtAPty(unittest.TestCase):
    def start(self, name, *args):
        session = Session(name, path=shape(name), args=args)
        self.addCleanup(session.close)
        session.wait_for_key_mode()
        return session

    def test_a_menu_key_then_a_line_in_the_terminals_line_mode_then_a_key(self):
        session = self.start("menu")
        session.type(b"1")
        session.wait_for_output(b"Zahl: ")
        session.wait_for_key_mode(False)
        self.assertEqual(session.settings(), session.before)  # the settings it started with
        session.type(b"25\x7f1\r")                            # erase is the terminal's own
        session.wait_for_output(b"Taste: ")
        session.wait_for_key_mode()
        session.type(b"x")
        self.assertEqual(session.report(), "exit 0")
        shown = session.drain(0.1)
        self.assertIn(b"Zahl: 25\b \b1\r\n", shown)  # the terminal echoed the line and its editing
        self.assertIn(b"Gelesen 49 und 21" + NEW_LINE, shown)
        self.assertIn(b"Taste: x" + NEW_LINE + b"Taste 120", shown)
        self.assertEqual(session.settings(), session.before)

    def test_keys_typed_ahead_are_kept_in_order_across_both_switches(self):
        cases = [("before the line, in key mode", b"", b"125\rx"),
                 ("after the line's Enter, in line mode", b"1", b"25\rx")]
        for what, first, rest in cases:
            with self.subTest(what):
                session = self.start("menu")
                if first:
                    session.type(first)
                    session.wait_for_key_mode(False)
                session.type(rest)  # in one piece
                self.assertEqual(session.report(), "exit 0")
                shown = session.drain(0.1)
                self.assertIn(b"Gelesen 49 und 25" + NEW_LINE, shown)
                self.assertIn(b"Taste 120" + NEW_LINE, shown)
                self.assertEqual(session.settings(), session.before)

    def test_a_line_typed_ahead_in_key_mode_is_echoed_and_edited_as_typed_into_the_line(self):
        # In one burst with the menu key, while the program is in key mode.
        # The echo's CR LF gets the CR of the terminal's output processing, as cout's does.
        cases = [("erase", b"a25\x7f1\r", b"Zahl: 25\b \b1" + NEW_LINE, b"97 und 21"),
                 ("a sign, Enter as LF", b"a+12\n", b"Zahl: +12" + NEW_LINE, b"97 und 12"),
                 ("kill", b"b99\x157\r", b"Zahl: 99\b \b\b \b7" + NEW_LINE, b"98 und 7")]
        for what, burst, echo, read in cases:
            with self.subTest(what):
                session = self.start("menu")
                session.type(burst + b"x")
                self.assertEqual(session.report(), "exit 0")
                shown = session.drain(0.1)
                self.assertIn(echo, shown)
                self.assertIn(b"Gelesen " + read + NEW_LINE, shown)
                self.assertIn(b"Taste: x" + NEW_LINE + b"Taste 120", shown)
                self.assertEqual(session.settings(), session.before)

    def test_a_nul_key_is_the_key_0_alone(self):
        # Ctrl-Space or Ctrl-@: one key, 0, echoed as its glyph, a blank; no
        # second code follows it (the next key read gets the next key).
        session = self.start("menu")
        session.type(b"\x00")
        session.wait_for_output(b"Zahl: ")
        session.wait_for_key_mode(False)
        session.type(b"21\r")
        session.wait_for_output(b"Taste: ")
        session.wait_for_key_mode()
        session.type(b"x")
        self.assertEqual(session.report(), "exit 0")
        shown = session.drain(0.1)
        self.assertIn(b"Wahl:  " + NEW_LINE + b"Zahl: 21", shown)
        self.assertIn(b"Gelesen 0 und 21" + NEW_LINE + b"Taste: x" + NEW_LINE + b"Taste 120", shown)

    def test_keys_typed_ahead_beyond_the_last_line_stay_at_the_terminal(self):
        session = self.start("greeting")
        session.type(b"xAnna\recho LEFT\r")
        self.assertEqual(session.report(), "exit 0")
        self.assertIn(b"Name? Anna" + NEW_LINE + b"Hallo Anna!", session.drain(0.1))
        self.assertEqual(session.settings(), session.before)
        ready, _, _ = select.select([session.slave], [], [], 1.0)
        self.assertTrue(ready, "nothing left at the terminal")
        self.assertEqual(os.read(session.slave, 100), b"echo LEFT\r")

    def test_the_interrupt_key_typed_ahead_of_a_line_ends_the_program_as_the_terminals_own(self):
        session = self.start("menu")
        session.type(b"a12\x039\r")
        self.assertEqual(session.report(), "signal %d" % signal.SIGINT)
        self.assertIn(b"Zahl: 12^C", session.drain(0.1))
        self.assertEqual(session.settings(), session.before)

    def test_a_child_finds_the_terminal_as_the_program_found_it(self):
        session = self.start("child")
        session.type(b"a")
        session.wait_for_output(b"Kind fertig")
        self.assertIn(session.before + b"\r\nKind fertig", session.output)  # the child's stty -g
        session.wait_for_key_mode()
        session.type(b"b")  # a key again, without Enter
        self.assertEqual(session.report(), "exit 0")
        self.assertIn(b"Taste 98" + NEW_LINE, session.drain(0.1))
        self.assertEqual(session.settings(), session.before)

    def test_the_programs_own_handler_runs_with_the_terminal_restored_and_the_key_read_goes_on(self):
        cases = [(signal.SIGALRM, ()), (signal.SIGUSR1, ()), (signal.SIGTERM, ()), (signal.SIGINT, ()),
                 (signal.SIGUSR1, ("info",))]
        for sig, how in cases:
            with self.subTest(signal=sig.name, how=how):
                session = self.start("own_handler", str(int(sig)), *how)
                os.kill(session.pid, sig)
                session.wait_for_output(b"handler %02d line" % sig)
                session.wait_for_key_mode()  # at once: a key read waits
                session.type(b"q")
                self.assertEqual(session.report(), "exit 0")
                self.assertIn(b"Taste 113" + NEW_LINE, session.drain(0.1))
                self.assertEqual(session.settings(), session.before)

    def test_a_fault_in_key_mode_restores_the_terminal_and_a_sanitizers_report_appears(self):
        session = self.start("fault")
        session.type(b"x")
        ending = session.report()
        shown = session.drain(0.5)
        if SANITIZED:
            self.assertEqual(ending, "exit 1")
            self.assertIn(b"AddressSanitizer: SEGV on unknown address", shown)
        else:
            self.assertEqual(ending, "signal %d" % signal.SIGSEGV)
        self.assertEqual(session.settings(), session.before)

    @unittest.skipUnless(SANITIZED, "a sanitizer finds the overflow")
    def test_a_sanitizers_report_without_a_signal_restores_the_terminal(self):
        session = self.start("overflow")
        session.type(b"x")
        self.assertEqual(session.report(), "exit 1")
        self.assertIn(b"AddressSanitizer: heap-buffer-overflow", session.drain(0.5))
        self.assertEqual(session.settings(), session.before)


class OnTheScreen(unittest.TestCase):
    def test_a_typed_number_edited_with_backspace_and_ctrl_u_shows_as_it_reads(self):
        def type_number(screen):
            screen.type("99")
            screen.press("C-u")
            screen.type("25")
            screen.press("BSpace")
            screen.type("1")

        self.assertEqual(menu_screen(self, shape_line("menu"), type_number), READ_1_21_X)


    def test_a_line_typed_ahead_in_one_burst_with_the_key_shows_as_it_reads(self):
        cases = [("erase", ["a", "2", "5", "BSpace", "1", "Enter"], "Zahl: 21", "Gelesen 97 und 21"),
                 ("a sign", ["a", "+", "1", "2", "Enter"], "Zahl: +12", "Gelesen 97 und 12")]
        for what, keys, line, read in cases:
            with self.subTest(what):
                screen = Screen(None, line="%s; exec sleep 600" % shape_line("menu"))
                self.addCleanup(screen.close)
                screen.wait_for_key_mode()
                screen.press(*keys)  # one burst
                screen.wait(lambda: "Taste:" in screen.text(), "the key's question")
                screen.type("x")
                screen.wait(lambda: "Taste 120" in screen.text(), "the key read")
                self.assertEqual(screen.lines()[:5], ["Wahl: a", line, read, "Taste: x", "Taste 120"])

    def test_after_a_prompt_with_a_tab_the_echo_of_backspace_goes_back_to_the_lines_start(self):
        self.assertEqual(tabs_screen(self, shape_line("tabs")), BACK_TO_THE_START)

    def test_ctrl_space_is_the_key_0_shown_as_a_blank(self):
        screen = Screen("compass")
        self.addCleanup(screen.close)
        prompt = dialogue.PROMPT.strip()
        screen.wait(lambda: prompt in screen.text(), "the prompt")
        screen.wait_for_key_mode()
        screen.press("C-Space")
        retry = dialogue.RETRY.strip()
        screen.wait(lambda: retry in screen.text(), "the retry text")
        screen.press("Enter")
        self.assertEqual(screen.status(), 0)
        text = screen.text()
        self.assertIn(prompt + "  " + retry, text)  # the prompt's blank, then the echo's
        self.assertEqual(text.count(retry), 1)      # one key, no second code

    def test_keys_typed_ahead_beyond_the_last_line_are_the_shells(self):
        shell = "env -i TERM=xterm PS1='$ ' bash --norc --noprofile -i"
        screen = Screen(None, line="%s; exec %s" % (shape_line("greeting"), shell))
        self.addCleanup(screen.close)
        screen.wait_for_key_mode()
        screen.press("x", "A", "n", "n", "a", "Enter", *"echo", "Space", *"LEFT", "Enter")
        screen.wait(lambda: "LEFT" in screen.lines()[3:], "the shell's echo")
        self.assertEqual(screen.lines()[:4], ["Taste: x", "Name? Anna", "Hallo Anna!", "$ echo LEFT"])
        self.assertEqual(screen.lines()[4], "LEFT")

    def test_the_interrupt_key_typed_ahead_ends_as_the_terminals_own_with_status_130(self):
        # The terminal's own interrupt reaches the whole foreground group: the
        # shell that reports the status must outlive it.
        screens = []
        for typed_ahead in (True, False):
            with self.subTest(typed_ahead=typed_ahead):
                line = "trap : INT; %s; echo status $?; exec sleep 600" % shape_line("menu")
                screen = Screen(None, line=line)
                self.addCleanup(screen.close)
                screen.wait_for_key_mode()
                if typed_ahead:
                    screen.press("a", "1", "2", "C-c")
                else:
                    own = screen.fresh_terminal_settings()
                    screen.press("a")
                    screen.wait(lambda: screen.terminal_settings() == own, "the terminal's own line mode")
                    screen.press("1", "2")
                    screen.wait(lambda: "Zahl: 12" in screen.text(), "the terminal's echo")
                    screen.press("C-c")
                screen.wait(lambda: "status" in screen.text(), "the end")
                screens.append(screen.lines()[:3])
        self.assertEqual(screens[0], ["Wahl: a", "Zahl: 12^Cstatus 130", ""])
        self.assertEqual(screens[0], screens[1])


class OutputElsewhere(unittest.TestCase):
    """Standard output a file, the keys from the terminal: the echo of
    Backspace always goes to the terminal, which stops it at the start of its
    line, also as the very first key and right after a line end went into
    the file (the file's column is not the screen's)."""

    CASES = [("shades", None, b"", ""),
             ("lines_then_keys", shape("lines_then_keys"), b"Zeile\r\n\r\nTasten 8 8\r\n", "")]

    def test_at_a_pty_the_echo_is_a_backspace_for_each_key(self):
        for name, path, written, _ in self.CASES:
            with self.subTest(name):
                keys = 2 if path else 1
                with tempfile.TemporaryFile() as out:
                    session = Session(name, stdout=out.fileno(), path=path)
                    self.addCleanup(session.close)
                    session.wait_for_key_mode()
                    session.type(b"\x7f" * keys)
                    self.assertEqual(session.report(), "exit 0")
                    self.assertEqual(session.drain(0.1), b"\b" * keys)
                    out.seek(0)
                    self.assertEqual(out.read(), written)

    def test_on_the_screen_backspace_goes_back_over_what_stood_before_and_stops_at_the_start(self):
        shades = shlex.join(dialogue.command("shades"))
        cases = [("the very first key", "printf 'vorher: '; " + shades, 1, (7, 0)),
                 ("at the start of the line", shades, 1, (0, 0)),
                 ("after the file's line ends", "printf 'vorher: '; " + shape_line("lines_then_keys"), 2,
                  (6, 0))]
        for what, command, keys, cursor in cases:
            with self.subTest(what):
                with tempfile.TemporaryDirectory() as folder:
                    status = os.path.join(folder, "status")
                    line = "%s >%s; echo $? >%s; exec sleep 600" % (command, shlex.quote(os.path.join(folder, "out")),
                                                                   shlex.quote(status))
                    screen = Screen(None, line=line)
                    self.addCleanup(screen.close)
                    screen.wait_for_key_mode()  # nothing on the screen tells that it reads
                    screen.press(*["BSpace"] * keys)
                    screen.wait(lambda: os.path.exists(status) and os.path.getsize(status) > 0, "the end")
                    with open(status) as f:
                        self.assertEqual(f.read().strip(), "0")
                    self.assertEqual(screen.cursor(), cursor)
                    self.assertEqual(screen.lines()[0], "vorher:" if cursor[0] else "")


class ThroughAPipe(unittest.TestCase):
    def run_shape(self, name, given):
        return subprocess.run(shape_command(name), input=given, stdout=subprocess.PIPE, timeout=10, check=False)

    def test_after_a_number_the_rest_of_its_line_stays_and_the_key_is_the_next_lines(self):
        done = self.run_shape("menu", b"1\n25 x\nyz")
        self.assertEqual(done.returncode, 0)
        self.assertEqual(done.stdout, b"Wahl: 1\r\nZahl: Gelesen 49 und 25\r\nTaste: y\r\nTaste 121\r\n")

    def test_output_after_main_reaches_a_pipe_and_a_file(self):
        expected = b"aus main\r\naus atexit\r\naus dem Destruktor\r\n"
        self.assertEqual(self.run_shape("late_output", b"").stdout, expected)
        with open(os.devnull, "rb") as nothing:
            import tempfile
            with tempfile.TemporaryFile() as out:
                subprocess.run(shape_command("late_output"), stdin=nothing, stdout=out, timeout=10, check=True)
                out.seek(0)
                self.assertEqual(out.read(), expected)


if __name__ == "__main__":
    unittest.main()
