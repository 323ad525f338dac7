"""What a terminal sends of its own accord, at a real pseudo-terminal: no key.

Each report goes to the walks right after a real key (and, for the first,
alone), whole and split by pauses inside; then the walk must have moved once
per real key, never answered with its retry text, and left nothing for the
shell. Shades must not end on a report. Every split at every byte, and the
bounds of the waits, are the unit tests' (there time is simulated); here a
few splits show that real pauses at a real terminal are read the same way."""
import fcntl
import os
import select
import termios
import time
import unittest

import dialogue
from screen import Screen
from session import Session

RETRY = dialogue.RETRY.rstrip("\n").encode()
PROMPT = dialogue.PROMPT.strip().encode()

REPORTS = [
    ("focus in", b"\x1b[I"),
    ("focus out", b"\x1b[O"),
    ("cursor position", b"\x1b[12;40R"),
    ("cursor at the top left", b"\x1b[1;1R"),
    ("cursor position with the page", b"\x1b[?12;40;1R"),
    ("primary device attributes", b"\x1b[?64;1;2;6;9;15;18;21;22c"),
    ("secondary device attributes", b"\x1b[>41;367;0c"),
    ("DEC mode report", b"\x1b[?1004;2$y"),
    ("ANSI mode report", b"\x1b[4;2$y"),
    ("window size in characters", b"\x1b[8;24;80t"),
    ("kitty keyboard flags", b"\x1b[?0u"),
    ("mouse, X10", b"\x1b[M #!"),
    ("mouse, 1005", b"\x1b[M \xc2\xa0\xc3\x80"),
    ("mouse, 1006", b"\x1b[<0;12;7M"),
    ("mouse, 1015", b"\x1b[32;10;5M"),
    ("colour, BEL", b"\x1b]11;rgb:0000/0000/0000\x07"),
    ("colour, ST", b"\x1b]11;rgb:0000/0000/0000\x1b\\"),
    ("title", b"\x1b]lxterm\x1b\\"),
    ("DECRQSS", b"\x1bP1$r0m\x1b\\"),
    ("XTVERSION", b"\x1bP>|xterm(388)\x1b\\"),
    ("kitty graphics", b"\x1b_Gi=1;OK\x1b\\"),
    ("PM", b"\x1b^1;2\x07"),
    ("SOS", b"\x1bX1;2\x07"),
    ("clipboard, 20000 bytes", b"\x1b]52;c;" + b"QUJD" * 5000 + b"\x07"),
]

# (report, where it is split, the pause there in seconds). A pause of 50 ms or
# more right after the first Escape makes Escape alone, and right after a
# string's introducer the Alt key typed: a string has begun only with the
# first byte of its answer.
def begun(report):
    return 3 if report[1:2] in (b"P", b"]", b"_", b"^", b"X") else 2


WHOLE = [(bytes_, None, 0) for _, bytes_ in REPORTS]
AFTER_INTRODUCER = [(bytes_, begun(bytes_), 0.06) for _, bytes_ in REPORTS]
IN_THE_MIDDLE = [(bytes_, max(begun(bytes_), len(bytes_) // 2), 0.2) for _, bytes_ in REPORTS]
# Every split at the pty for one report of each family; all of them are the unit tests'.
FAMILIES = ("cursor position", "mouse, 1005", "colour, ST", "DECRQSS", "kitty graphics")
AT_EVERY_BYTE = [(bytes_, at, 0.02) for kind, bytes_ in REPORTS if kind in FAMILIES for at in range(2, len(bytes_))]


def type_all(session, data, timeout=5.0):
    """Types data, failing rather than hanging where no one reads it any more."""
    os.set_blocking(session.master, False)
    end = time.monotonic() + timeout
    while data:
        _, writable, _ = select.select([], [session.master], [], max(0.0, end - time.monotonic()))
        if not writable:
            raise AssertionError("the program no longer reads; %d bytes not taken" % len(data))
        try:
            data = data[os.write(session.master, data):]
        except BlockingIOError:
            session.drain()  # its echo may fill the other way


def nothing_left_for_the_shell(session):
    """Whatever is still in the terminal would go to the shell next."""
    attributes = termios.tcgetattr(session.slave)
    attributes[3] &= ~termios.ICANON
    termios.tcsetattr(session.slave, termios.TCSANOW, attributes)
    fcntl.fcntl(session.slave, fcntl.F_SETFL, os.O_NONBLOCK)
    try:
        left = os.read(session.slave, 100)
    except BlockingIOError:
        return True
    raise AssertionError("left for the shell: %r" % left)


class Reports(unittest.TestCase):
    def start(self, name):
        session = Session(name)
        self.addCleanup(session.close)
        session.wait_for_key_mode()
        return session

    def send(self, session, report, split, pause):
        if split is None:
            type_all(session, report)
            return
        type_all(session, report[:split])
        time.sleep(pause)
        type_all(session, report[split:])

    def walk_with_reports(self, name, cases):
        """Each case after a key o (east): one step per o, nothing else."""
        session = self.start(name)
        self.send(session, *cases[0])
        for step, case in enumerate(cases[1:] + [(b"", None, 0)], 1):
            session.type(b"o")
            self.send(session, *case)
            session.wait_for_output(b"Ihre Position ist %d, 10" % (10 + step))
        session.type(b"\r")
        self.assertEqual(session.report(), "exit 0")
        shown = session.drain(0.1)
        self.assertNotIn(RETRY, shown)
        # One pass per key read: the o keys and Enter, none for a report.
        self.assertEqual(shown.count(PROMPT), len(cases) + 1)
        self.assertIn(b"Ihre Position ist %d, 10\r" % (10 + len(cases)), shown)
        self.assertEqual(session.settings(), session.before)
        nothing_left_for_the_shell(session)

    def test_compass(self):
        self.walk_with_reports("compass", WHOLE + AFTER_INTRODUCER + IN_THE_MIDDLE + AT_EVERY_BYTE)

    def test_dragons(self):
        self.walk_with_reports("dragons", WHOLE + IN_THE_MIDDLE)

    def test_treasure(self):
        self.walk_with_reports("treasure", WHOLE + AFTER_INTRODUCER)

    def test_shades_ends_on_the_key_after_the_reports_alone(self):
        for what, cases in (("whole", WHOLE), ("split", IN_THE_MIDDLE)):
            with self.subTest(what):
                session = self.start("shades")
                for case in cases:
                    self.send(session, *case)
                session.drain(0.1)
                self.assertEqual(session.output, b"")  # still waiting for its key
                session.type(b"x")
                self.assertEqual(session.report(), "exit 0")
                self.assertEqual(session.drain(0.1), b"x")
                nothing_left_for_the_shell(session)

    def test_shades_ended_by_a_paste_or_a_sequence_leaves_none_of_it(self):
        # The end waits 50 ms for each byte: a paste short enough to be in the
        # terminal whole, so that a writer slowed by load cannot cut it.
        for typed in (b"\x1b[200~abc\rdef\x1b[201~", b"\x1b[200~" + b"0123456789" * 200 + b"\x1b[201~",
                      b"\x1b[1\x1b[1;5A"):
            with self.subTest(typed=typed[:40], length=len(typed)):
                session = self.start("shades")
                type_all(session, typed)
                self.assertEqual(session.report(), "exit 0")
                self.assertEqual(session.settings(), session.before)
                nothing_left_for_the_shell(session)

    def test_shades_after_a_paste_split_by_short_pauses(self):
        session = self.start("shades")
        for part in (b"\x1b[200~ab", b"cd\x1b[2", b"01~"):
            session.type(part)
            time.sleep(0.02)
        self.assertEqual(session.report(), "exit 0")
        nothing_left_for_the_shell(session)

    def test_alt_keys_that_begin_a_string_are_keys_and_so_is_the_next(self):
        # Alt-Shift-P is 0, 25: two keys of a walk, two retry texts; n a step north.
        for typed, pause in ((b"\x1bPn", 0), (b"\x1bP", 0.2), (b"\x1b]n", 0)):
            with self.subTest(typed=typed, pause=pause):
                session = self.start("compass")
                session.type(typed)
                if pause:
                    time.sleep(pause)
                    session.type(b"n")
                session.wait_for_output(b"Ihre Position ist 10, 9")
                session.type(b"\r")
                self.assertEqual(session.report(), "exit 0")
                self.assertEqual(session.drain(0.1).count(RETRY), 2)


class EchoColumnElsewhere(unittest.TestCase):
    """Output not on the terminal: the terminal itself stops a Backspace, at
    the start of the line it shows, whatever wrote there."""

    def screen(self, line, shown):
        screen = Screen(None, line=line)
        self.addCleanup(screen.close)
        screen.wait(lambda: shown in screen.text(), repr(shown))
        return screen

    def test_through_a_pipe_backspace_goes_back_over_the_prompt(self):
        # cat writes the prompt; Backspace steps back over its blank, and the
        # retry text (Backspace is no direction) stands where the blank stood.
        program = " ".join(dialogue.command("compass"))
        prompt = dialogue.PROMPT.strip()
        screen = self.screen(program + " | cat", prompt)
        screen.press("BSpace")
        screen.wait(lambda: prompt + dialogue.RETRY.rstrip("\n") in screen.text(), "the retry text over the blank")

    def test_output_to_a_file_backspace_goes_back_over_what_stood_before(self):
        program = " ".join(dialogue.command("compass"))
        screen = self.screen("printf 'vorher: '; %s </dev/tty >/dev/null" % program, "vorher:")
        screen.wait_for_key_mode()  # nothing on the screen tells that compass reads
        screen.press("x", "BSpace", "BSpace", "y")
        screen.wait(lambda: "vorher:yx" in screen.text(), "y over the blank before the echo")


if __name__ == "__main__":
    unittest.main()
