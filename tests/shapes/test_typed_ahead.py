"""A line typed ahead in key mode, which the layer edits itself, against the
same keys typed one at a time into the terminal's own line mode: for each
burst of keys, the same number read, the same end and the same screen.

The shape `menu` reads a key, a number, a key. Typed fast, the menu key and
the line come in one write while the program is in key mode, and the layer
edits the line; typed slowly, the line's keys come one write each, with
pauses, after the terminal's line mode is on, and the terminal edits it.
What the program and the terminal wrote to the pty is then shown in tmux and
read back with capture-pane. A report of the terminal's is no text of the
line either way. At a terminal that speaks the keyboard protocol, keys typed
ahead come in its forms, and slowly, once the line pops it, in the older
ones: the line reads the same."""
import os
import shlex
import signal
import tempfile
import time
import unittest

from screen import Screen
from session import Session
from test_key_protocol import ATTRIBUTES, FLAGS, PUSH, QUESTION, Named

MENU = os.path.join(os.environ.get("SHAPES_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build",
                                                              "release", "tests", "shapes")), "menu")
END = "<ende>"

ESC = b"\x1b"
# (what, the keys of the line, one item a key, what the menu then read or how it ended)
BURSTS = [
    ("erase", [b"2", b"5", b"\x7f", b"1", b"\r"], "21"),
    ("kill", [b"9", b"9", b"\x15", b"7", b"\r"], "7"),
    ("word erase", [b"1", b"2", b"\x17", b"5", b"\r"], "5"),
    ("word erase, blanks and the word", [b"1", b" ", b"2", b"3", b" ", b"\x17", b"4", b"\r"], "1"),
    ("literal next and Ctrl-C", [b"1", b"\x16", b"\x03", b"2", b"\r"], "1"),
    ("literal next and the erase key", [b"1", b"\x16", b"\x7f", b"\x7f", b"2", b"\r"], "12"),
    ("a control key", [b"1", b"\x01", b"2", b"\r"], "1"),
    ("a control key erased", [b"1", b"\x01", b"\x7f", b"2", b"\r"], "12"),
    ("NUL", [b"1", b"\x00", b"2", b"\r"], "1"),
    ("a cursor key", [b"1", ESC + b"[A", b"2", b"\r"], "1"),
    ("a cursor key erased", [b"1", ESC + b"[D", b"\x7f", b"\x7f", b"\x7f", b"2", b"\r"], "12"),
    ("a function key erased with Ctrl-U", [b"1", ESC + b"[15~", b"\x15", b"3", b"\r"], "3"),
    ("Escape, then a digit", [ESC, b"1", b"\r"], "exit 1"),
    ("Escape erased", [b"1", ESC, b"\x7f", b"2", b"\r"], "12"),
    ("reprint", [b"1", b"2", b"\x12", b"3", b"\r"], "123"),
    ("flow control keys", [b"1", b"\x13", b"2", b"\x11", b"\r"], "12"),
    ("the end key on an empty line", [b"\x04"], "exit 1"),
    ("the end key after text, then Enter", [b"4", b"2", b"\x04", b"\r"], "42"),
    ("interrupt", [b"1", b"2", b"\x03"], "signal %d" % signal.SIGINT),
    ("quit", [b"1", b"2", b"\x1c"], "signal %d" % signal.SIGQUIT),
    ("suspend, then more after the continue", [b"1", b"2", b"\x1a", b"5", b"\r"], "5"),
]

# What the terminal reports is never text in the line typed ahead.
REPORTS = [
    ("colour", ESC + b"]11;rgb:0000/0000/0000\x07"),
    ("colour, ST", ESC + b"]11;rgb:0000/0000/0000" + ESC + b"\\"),
    ("DECRQSS", ESC + b"P1$r0m" + ESC + b"\\"),
    ("kitty graphics", ESC + b"_Gi=1;OK" + ESC + b"\\"),
    ("mouse, X10", ESC + b"[M #!"),
    ("mouse, 1005", ESC + b"[M \xc2\xa0\xc3\x80"),
    ("mouse, 1006", ESC + b"[<0;12;7M"),
    ("cursor position", ESC + b"[12;40R"),
    ("focus in", ESC + b"[I"),
]


def outcome(session):
    """How the menu ended: the number it read, else its end."""
    ended = session.report()
    shown = session.drain(0.1)
    marker = b"Gelesen 97 und "
    if ended == "exit 0" and marker in shown:
        return shown.split(marker, 1)[1].split(b"\r", 1)[0].decode()
    return ended


class TypedAheadAndLineMode(unittest.TestCase):
    def start(self):
        session = Session("menu", path=MENU)
        self.addCleanup(session.close)
        session.wait_for_key_mode()
        return session

    def finish(self, session, keys, fast, reads):
        """After the line: the continue after a stop and the rest, then the key x
        where the menu read its number."""
        if b"\x1a" in keys:
            rest = keys[keys.index(b"\x1a") + 1:]
            self.assertEqual(session.report(), "stopped %d" % signal.SIGTSTP)
            os.kill(session.pid, signal.SIGCONT)
            self.assertEqual(session.report(), "continued")
            if fast:
                # Keys that come before key mode is back are the terminal's line
                # mode's too (echoed twice): slow under an emulator, not rare.
                session.wait_for_key_mode()
                session.type(b"".join(rest))
            else:
                self.type_slowly(session, rest)
        if reads.isdigit():
            session.wait_for_output(b"Taste: ")
            session.wait_for_key_mode()
            session.type(b"x")
        return outcome(session), session.output

    @staticmethod
    def type_slowly(session, keys):
        for key in keys:
            session.type(key)
            time.sleep(0.05)

    def typed(self, keys, fast, reads):
        """The menu key a and the line's keys; what the menu read (`reads`: what
        it should) and what the pty showed."""
        session = self.start()
        line = keys[:keys.index(b"\x1a") + 1] if b"\x1a" in keys else keys
        if fast:
            session.type(b"a" + b"".join(line))
        else:
            session.type(b"a")
            session.wait_for_output(b"Zahl: ")
            session.wait_for_key_mode(False)
            self.type_slowly(session, line)
        return self.finish(session, keys, fast, reads)

    def screen_of(self, shown):
        """The screen that the bytes make in tmux."""
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = os.path.join(folder.name, "shown")
        with open(path, "wb") as f:
            f.write(shown)
        screen = Screen(None, line="stty -onlcr; cat %s; printf '%s'; exec sleep 600" % (shlex.quote(path), END))
        self.addCleanup(screen.close)
        screen.wait(lambda: END in screen.text(), "the bytes shown")
        return screen.lines(history=True)

    def check_alike(self, keys, read):
        fast, fast_shown = self.typed(keys, True, read)
        slow, slow_shown = self.typed(keys, False, read)
        self.assertEqual(slow, read)  # the terminal's own line mode, as the table has it
        self.assertEqual(fast, slow)
        self.assertEqual(self.screen_of(fast_shown), self.screen_of(slow_shown))

    def test_the_same_keys_read_the_same_fast_and_slowly(self):
        for what, keys, read in BURSTS:
            with self.subTest(what):
                self.check_alike(keys, read)

    def test_no_report_is_text_in_a_line(self):
        # Typed ahead, the layer drops the report unechoed; in the terminal's
        # own line mode the terminal echoes it as text, and the layer takes
        # it out of the line read.
        for what, report in REPORTS:
            with self.subTest(what):
                read, shown = self.typed([b"1", report, b"2", b"\r"], True, "12")
                self.assertEqual(read, "12")
                self.assertEqual(self.screen_of(shown)[:3], ["Wahl: a", "Zahl: 12", "Gelesen 97 und 12"])
                self.assertEqual(self.typed([b"1", report, b"2", b"\r"], False, "12")[0], "12")


def csi_u(code, modifiers=""):
    """A key event of the keyboard protocol: CSI code ; modifiers u."""
    return b"\x1b[%s%su" % (str(code).encode(), (";" + modifiers).encode() if modifiers else b"")


# (what, the line's keys as the protocol sends them, the same keys in the older forms, what the menu read)
PROTOCOL_BURSTS = [
    ("Ctrl-C", [b"1", b"2", csi_u(99, "5")], [b"1", b"2", b"\x03"], "signal %d" % signal.SIGINT),
    ("Ctrl-\\", [b"1", csi_u(92, "5")], [b"1", b"\x1c"], "signal %d" % signal.SIGQUIT),
    ("Ctrl-Enter", [b"4", b"2", csi_u(13, "5")], [b"4", b"2", b"\r"], "42"),
    ("Enter, every key reported", [csi_u(52), csi_u(50), csi_u(13)], [b"4", b"2", b"\r"], "42"),
    ("Backspace", [b"2", b"5", csi_u(127), b"1", csi_u(13)], [b"2", b"5", b"\x7f", b"1", b"\r"], "21"),
    ("Ctrl-Backspace", [b"2", b"5", csi_u(127, "5"), b"1", b"\r"], [b"2", b"5", b"\x7f", b"1", b"\r"], "21"),
    ("Ctrl-U", [b"9", b"9", csi_u(117, "5"), b"7", b"\r"], [b"9", b"9", b"\x15", b"7", b"\r"], "7"),
    ("Ctrl-D on an empty line", [csi_u(100, "5")], [b"\x04"], "exit 1"),
    ("Escape erased", [b"1", csi_u(27), b"\x7f", b"2", b"\r"], [b"1", ESC, b"\x7f", b"2", b"\r"], "12"),
    ("Alt-x", [b"1", csi_u(120, "3"), b"2", b"\r"], [b"1", ESC + b"x", b"2", b"\r"], "1"),
    ("the keypad", [csi_u(57400), csi_u(57401), csi_u(57414)], [b"1", b"2", b"\r"], "12"),
]


class TypedAheadInTheKeyboardProtocol(TypedAheadAndLineMode):
    def start(self):
        with Named("xterm-kitty"):
            session = Session("menu", path=MENU)
        self.addCleanup(session.close)
        session.wait_for_key_mode()
        session.wait_for_output(QUESTION)
        session.type(FLAGS + ATTRIBUTES)
        session.wait_for_output(PUSH)
        return session

    def test_the_same_keys_read_the_same_fast_in_the_protocol_and_slowly_without(self):
        for what, keys, older, read in PROTOCOL_BURSTS:
            with self.subTest(what):
                fast, fast_shown = self.typed(keys, True, read)
                slow, slow_shown = self.typed(older, False, read)
                self.assertEqual(slow, read)
                self.assertEqual(fast, slow)
                # The question is no part of the screen: tmux would answer it into its shell.
                self.assertEqual(self.screen_of(fast_shown.replace(QUESTION, b"")),
                                 self.screen_of(slow_shown.replace(QUESTION, b"")))

    # The older forms' tables hold here too, and none is run twice.
    test_the_same_keys_read_the_same_fast_and_slowly = None
    test_no_report_is_text_in_a_line = None


if __name__ == "__main__":
    unittest.main()
