"""The keyboard protocol at a real pseudo-terminal, with a scripted terminal
on its other side: one that names itself kitty and answers (at once, late,
in pieces), one that answers only the device attributes, one that never
answers; and terminals that do not name themselves so, which must see not a
byte more than before, at a pty by their names and in a real tmux, whose
panes keep the TERM_PROGRAM of the terminal tmux runs in. The end of a paste waits the Escape pause, as
everywhere."""
import os
import re
import time
import unittest

import shlex

import dialogue
from dialogue import command
from screen import Screen
from session import Session
from test_reports import nothing_left_for_the_shell, type_all

RETRY = dialogue.RETRY.rstrip("\n").encode()
QUESTION = b"\x1b[?u\x1b[c"
PUSH = b"\x1b[>5u"
POP = b"\x1b[<u"
FLAGS = b"\x1b[?0u"
ATTRIBUTES = b"\x1b[?62;22c"


class Named:
    """TERM and TERM_PROGRAM as a terminal sets them, for the programs started meanwhile."""

    def __init__(self, term, program=None):
        self.wanted = {"TERM": term, "TERM_PROGRAM": program}

    def __enter__(self):
        self.kept = {name: os.environ.get(name) for name in self.wanted}
        self._put(self.wanted)

    def __exit__(self, *_):
        self._put(self.kept)

    @staticmethod
    def _put(values):
        for name, value in values.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value


class Protocol(unittest.TestCase):
    def start(self, name, term, program=None):
        with Named(term, program):
            session = Session(name)
        self.addCleanup(session.close)
        session.wait_for_key_mode()
        return session

    def end_walk(self, session):
        session.type(b"\r")
        self.assertEqual(session.report(), "exit 0")
        shown = session.drain(0.1)
        self.assertEqual(session.settings(), session.before)
        nothing_left_for_the_shell(session)
        return shown

    def test_a_terminal_that_answers_gets_the_push_and_the_pop(self):
        session = self.start("compass", "xterm-kitty")
        session.wait_for_output(QUESTION)
        session.type(FLAGS + ATTRIBUTES)
        session.wait_for_output(PUSH)
        # Escape at once, Alt-n (0, 49: two retries), then n north.
        session.type(b"\x1b[27u")
        session.wait_for_output(RETRY)
        session.type(b"\x1b[110;3u" + b"n")
        session.wait_for_output(b"Ihre Position ist 10, 9")
        shown = self.end_walk(session)
        self.assertEqual(shown.count(RETRY), 3)
        self.assertEqual(shown.count(PUSH), 1)
        self.assertTrue(shown.endswith(POP), shown[-40:])
        # The first prompt is out before the question: it does not wait for it.
        self.assertLess(shown.index(dialogue.PROMPT.strip().encode()), shown.index(QUESTION))

    def test_an_answer_late_and_in_pieces_after_keys_in_the_older_forms(self):
        session = self.start("compass", "xterm-kitty")
        session.wait_for_output(QUESTION)
        session.type(b"o")  # before the answer: read at once, in the older forms
        session.wait_for_output(b"Ihre Position ist 11, 10")
        answer = FLAGS + ATTRIBUTES
        for piece in (answer[:3], answer[3:7], answer[7:]):
            session.type(piece)
            time.sleep(0.2)
        session.wait_for_output(PUSH)
        session.type(b"\x1b[13;5u")  # Ctrl-Enter: 10, no direction
        session.wait_for_output(RETRY)
        shown = self.end_walk(session)
        self.assertEqual(shown.count(RETRY), 1)
        self.assertTrue(shown.endswith(POP))

    def test_no_push_without_the_flags_answer(self):
        for answer in (ATTRIBUTES, b""):
            with self.subTest(answer=answer):
                session = self.start("compass", "xterm-kitty")
                session.wait_for_output(QUESTION)
                session.type(answer + b"n")
                session.wait_for_output(b"Ihre Position ist 10, 9")
                session.type(b"\x1b")  # Escape alone, by its pause
                session.wait_for_output(RETRY)
                shown = self.end_walk(session)
                self.assertNotIn(PUSH, shown)
                self.assertNotIn(POP, shown)

    def test_a_line_mode_and_a_stop_pop_and_the_next_key_pushes_again(self):
        session = self.start("compass", "xterm-kitty")
        session.wait_for_output(QUESTION)
        session.type(FLAGS + ATTRIBUTES)
        session.wait_for_output(PUSH)
        os.kill(session.pid, 20)  # SIGTSTP, as Ctrl-Z would send it
        self.assertEqual(session.report(), "stopped 20")
        self.assertTrue(session.drain(0.1).endswith(POP))
        os.kill(session.pid, 18)  # SIGCONT
        self.assertEqual(session.report(), "continued")
        session.wait_for_output(POP + PUSH)
        self.end_walk(session)

    def test_elsewhere_not_a_byte_more(self):
        keys = b"nso\x1bx"
        outputs = {}
        for term, program in (("xterm-256color", None), ("xterm", None), ("tmux-256color", "tmux"),
                              ("screen", "WezTerm"), ("linux", None), ("dumb", None)):
            with self.subTest(term=term, program=program):
                session = self.start("compass", term, program)
                for key in keys:
                    session.type(bytes([key]))
                    time.sleep(0.08)
                session.wait_for_output(b"Ihre Position ist 11, 10")
                outputs[term] = self.end_walk(session)
                self.assertNotIn(b"\x1b[?u", outputs[term])
                self.assertNotIn(b"\x1b[c", outputs[term])
        self.assertEqual(len(set(outputs.values())), 1, outputs)

    def test_the_end_waits_the_escape_pause_for_a_paste_begun(self):
        # shades ends on its one key; the rest of the paste, 120 ms after its
        # Enter, is the shell's.
        session = self.start("shades", "xterm-256color")
        type_all(session, b"\x1b[200~x\r")
        time.sleep(0.12)
        session.type(b"rest\x1b[201~")
        self.assertEqual(session.report(), "exit 0")
        with self.assertRaisesRegex(AssertionError, re.escape(repr(b"rest\x1b[201~"))):
            nothing_left_for_the_shell(session)


class InTmux(unittest.TestCase):
    """compass in a tmux pane (TERM screen or tmux-256color, as tmux sets it),
    with the TERM_PROGRAM of a terminal that speaks the protocol and without:
    what the program writes, taken from the pane with pipe-pane before it
    starts, holds nothing of the protocol, and the screens are the same."""

    def walk(self, term, program):
        screen = Screen(None, line="exec sleep 600")
        self.addCleanup(screen.close)
        screen.tmux("set", "-g", "default-terminal", term)
        written = os.path.join(screen.dir.name, "written")
        go = os.path.join(screen.dir.name, "go")
        named = "TERM_PROGRAM=%s" % shlex.quote(program) if program else "unset TERM_PROGRAM"
        line = "until [ -e %s ]; do sleep 0.02; done; %s; %s; echo $? > %s; exec sleep 600" % (
            shlex.quote(go), named, shlex.join(command("compass")), shlex.quote(screen.status_file))
        screen.tmux("new-window", "-k", "-t", "t:0", line)
        screen.tmux("pipe-pane", "-O", "-t", "t:0", "cat > %s" % shlex.quote(written))
        open(go, "w").close()
        screen.wait(lambda: "Ihre Position" in screen.text(), "the first prompt")
        first = screen.lines()
        screen.wait_for_key_mode()
        for key in "nso":
            screen.type(key)
            time.sleep(0.05)
        screen.wait(lambda: "11, 10" in screen.text(), "the walk")
        screen.press("Escape")  # alone, by its pause: one retry
        screen.wait_for_count(dialogue.RETRY.strip(), 1)
        screen.press("Enter")
        self.assertEqual(screen.status(), 0)
        screen.tmux("pipe-pane", "-t", "t:0")  # closed: all written is in the file
        with open(written, "rb") as f:
            shown = f.read()
        return first, screen.lines(history=True), shown

    def test_tmux_sees_nothing_of_the_protocol_whatever_terminal_it_runs_in(self):
        for term in ("tmux-256color", "screen"):
            seen = []
            for program in (None, "WezTerm", "ghostty", "iTerm.app"):
                with self.subTest(term=term, program=program):
                    first, last, shown = self.walk(term, program)
                    self.assertIn(b"Ihre Position", shown)  # the pipe saw the program
                    for question in (b"\x1b[?u", b"\x1b[>", b"\x1b[<u", b"\x1b[c"):
                        self.assertNotIn(question, shown)
                    seen.append((first, last, shown))
            self.assertEqual(len(set((tuple(f), tuple(l), b) for f, l, b in seen)), 1, seen)


if __name__ == "__main__":
    unittest.main()
