"""The keyboard protocol at a real pseudo-terminal, with a scripted terminal
on its other side: one that names itself kitty and answers (at once, late,
in pieces), one that answers only the device attributes, one that never
answers; and terminals that do not name themselves so, which must see not a
byte more than before. The end of a paste waits the Escape pause, as
everywhere."""
import os
import re
import time
import unittest

import dialogue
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


if __name__ == "__main__":
    unittest.main()
