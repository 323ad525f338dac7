"""The nine programs as their manual describes them: their texts, and a model
of what each writes, and with what exit status it ends, for a given input.
Every process test checks the programs against this one model."""
import json
import os
import shlex
import signal
import subprocess

BIN = os.environ.get("PROGRAM_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build", "release", "bin"))
# The Windows build: its programs end in .exe and run under wine.
SUFFIX = os.environ.get("PROGRAM_SUFFIX", "")
RUNNER = shlex.split(os.environ.get("PROGRAM_RUNNER", ""))
ON_WINDOWS = SUFFIX == ".exe"
# How a program ends when the reader of its output has gone: by SIGPIPE, or
# on Windows, which has none, with the status a shell gives that death.
READER_GONE_STATUS = 141 if ON_WINDOWS else -signal.SIGPIPE


def program(name):
    return os.path.join(BIN, name + SUFFIX)


def command(name):
    """The command line that starts a program."""
    return RUNNER + [program(name)]


def shell_path(folder):
    """A PATH on which a shell finds the nine by name: their build folder, or
    under an emulator a folder made in `folder` of scripts that start each
    through it."""
    found = os.path.abspath(BIN)
    if RUNNER:
        found = os.path.join(folder, "programs")
        os.mkdir(found)
        for name in PROGRAMS:
            script = os.path.join(found, name)
            with open(script, "w") as f:
                f.write('#!/bin/sh\nexec %s "$@"\n' % shlex.join(command(name)))
            os.chmod(script, 0o755)
    return "%s:%s" % (found, os.environ.get("PATH", "/usr/bin:/bin"))


def wire(text):
    """A text as the programs write it: UTF-8, every line feed as CR LF."""
    return text.replace("\n", "\r\n").encode("utf-8")


class Outcome:
    """What a program wrote and its exit status. Compared whole, it says where
    two outcomes part at once: a tuple of long bytes would have unittest
    compute a line diff of them, which takes minutes."""

    def __init__(self, out, status):
        self.out, self.status = out, status

    def __iter__(self):
        return iter((self.out, self.status))

    def __eq__(self, other):
        return tuple(self) == tuple(other)

    def __repr__(self):
        return "status %r, %d bytes: %r%s" % (self.status, len(self.out), self.out[:300],
                                            "..." if len(self.out) > 300 else "")

    def parting(self, other):
        """Where the output of the two first differs, and both from there."""
        i = next((k for k, (a, b) in enumerate(zip(self.out, other.out)) if a != b), min(len(self.out), len(other.out)))
        return "outputs part at byte %d: %r / %r" % (i, self.out[i:i + 80], other.out[i:i + 80])


def run(name, given, timeout=20):
    """Runs a program with `given` piped in; returns its Outcome."""
    done = subprocess.run(command(name), input=given, stdout=subprocess.PIPE, timeout=timeout, check=False)
    return Outcome(done.stdout, done.returncode)


# ---- the texts ------------------------------------------------------------------

REPORT = "\nIhre Position ist %d, %d"
DRAGONS_REPORT = "\n" + REPORT
PROMPT = "\nDrücken Sie eine Richtungstaste (n, s, o, w): "
GOODBYE = "Beenden\n"
RETRY = "Noch einmal versuchen\n"
WARNING = "\nVorsicht: Hier lauern Drachen"
FOUND = "\nSie haben den Schatz gefunden"

GREATER = "Diese Zahl ist grösser als 100\n"
THRESHOLD = {  # program: (prompt, report when greater than 100, report otherwise)
    "limit": ("Geben Sie eine Zahl ein: ", GREATER, ""),
    "limitecho": ("Geben Sie ein Zahl ein: ", "Die Zahl %d ist grösser als 100\n", ""),
    "limitboth": ("\nGeben Sie eine Zahl ein: ", GREATER, "Diese Zahl ist nicht grösser als 100\n"),
}
PLATTERS_PROMPT = "\nGeben Sie 33, 45, oder 75 ein: "
SPEEDS = {33: "LP-Album\n", 45: "Single-Auswahl\n", 75: "Schellackplatte\n"}

DIVIDEND = "Geben Sie den Dividend ein: "
DIVISOR = "Geben Sie den Divisor ein: "
REFUSED = "Divisor nicht zulässig!\n"
RESULT = "Der Quotient ist %d , Der Rest ist %d"
AGAIN = "\nNoch einmal? (j/n): "


# The manual's two screens, each started at the start of an empty screen: a
# short compass walk (its keys, a character typed or a key's name) and a
# quotient session (each entry typed at its prompt, then Enter). The web
# page's tests read the same file.
with open(os.path.join(os.path.dirname(__file__), "manual_screens.json"), encoding="utf-8") as f:
    MANUAL_SCREENS = json.load(f)
COMPASS_KEYS = MANUAL_SCREENS["compass"]["keys"]
COMPASS_SCREEN = MANUAL_SCREENS["compass"]["screen"]
QUOTIENT_ENTRIES = [tuple(entry) for entry in MANUAL_SCREENS["quotient"]["entries"]]
QUOTIENT_SCREEN = MANUAL_SCREENS["quotient"]["screen"]


def prompt_of(program):
    """The first thing a program writes."""
    if program == "platters":
        return PLATTERS_PROMPT
    return THRESHOLD[program][0]


# ---- the walks ------------------------------------------------------------------
MOVES = {ord("n"): (0, -1), ord("s"): (0, 1), ord("o"): (1, 0), ord("w"): (-1, 0)}
ENTER = 13

# Code page 437's glyphs for the codes below 32 and for 127; 0 shows as a blank.
LOW_GLYPHS = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def glyph(code):
    if code < 32:
        return LOW_GLYPHS[code]
    if code == 127:
        return "⌂"
    return bytes([code]).decode("cp437")


class Transcript:
    """What a program leaves in its output stream, with the cursor's column."""

    def __init__(self):
        self.parts = []
        self.column = 0

    @property
    def data(self):
        return b"".join(self.parts)

    def text(self, text):
        self.parts.append(wire(text))
        if "\n" in text:
            self.column = len(text) - text.rindex("\n") - 1
        else:
            self.column += len(text)

    def echo(self, code):
        if code == 13:
            self.parts.append(b"\r")
            self.column = 0
        elif code == 7:
            self.parts.append(b"\a")
        elif code == 8:
            if self.column > 0:
                self.parts.append(b"\b")
                self.column -= 1
        elif code == 10:
            self.parts.append(b"\n")
        else:
            self.parts.append(glyph(code).encode("utf-8"))
            self.column += 1


def wrap(v):
    return (v + 32768) % 65536 - 32768


def walk(program, keys):
    """The transcript and exit status of a walk given `keys` (bytes, one key each).

    When the keys run out, the walk has written the report and the prompt of
    the pass that waits in vain, and ends with status 1."""
    x, y = 10, 10
    out = Transcript()
    for count in range(len(keys) + 1):
        if program == "dragons":
            out.text(DRAGONS_REPORT % (x, y))
            if x < 5 or x > 15:
                out.text(WARNING)
        else:
            out.text(REPORT % (x, y))
        out.text(PROMPT)
        if count == len(keys):
            return Outcome(out.data, 1)
        key = keys[count]
        out.echo(key)
        if key in MOVES:
            x, y = wrap(x + MOVES[key][0]), wrap(y + MOVES[key][1])
        elif key == ENTER:
            if program == "compass":
                out.text(GOODBYE)
        elif program == "compass":
            out.text(RETRY)
        if program == "treasure" and (x, y) == (7, 11):
            out.text(FOUND)
            return Outcome(out.data, 0)
        if key == ENTER:
            return Outcome(out.data, 0)


# ---- the number programs ----------------------------------------------------------

class Reader:
    """Extractions by the console's rules, over the whole input at once."""

    def __init__(self, data):
        self.data = data
        self.i = 0

    def _skip_white_space(self):
        while self.i < len(self.data) and self.data[self.i] in b" \t\n\r\x0b\x0c":
            self.i += 1

    def _peek(self):
        return self.data[self.i:self.i + 1]

    def number(self):
        """The number modulo 2**32, or None when there is none."""
        self._skip_white_space()
        negative = self._peek() == b"-"
        if self._peek() in (b"-", b"+"):
            self.i += 1
        base, digits = 10, ""
        if self._peek() == b"0":
            self.i += 1
            if self._peek() in (b"x", b"X"):
                self.i += 1
                base = 16
            else:
                base, digits = 8, "0"
        allowed = "0123456789abcdef"[:base]
        while self._peek() and chr(self._peek()[0]).lower() in allowed:
            digits += chr(self.data[self.i])
            self.i += 1
        if not digits:
            return None
        value = int(digits, base) % 2**32
        return (2**32 - value) % 2**32 if negative else value

    def character(self):
        self._skip_white_space()
        if self.i == len(self.data):
            return None
        self.i += 1
        return self.data[self.i - 1]


def signed(value, bits):
    value %= 2**bits
    return value - 2**bits if value >= 2**(bits - 1) else value


def whole_number(given):
    """The Whole number that a program reads from `given`, or None when there is none."""
    value = Reader(given).number()
    return None if value is None else signed(value, 16)


def decision(program, given):
    """The output and exit status of limit, limitecho, limitboth or platters for `given`."""
    x = whole_number(given)
    if x is None:
        return Outcome(wire(prompt_of(program)), 1)
    if program == "platters":
        return Outcome(wire(PLATTERS_PROMPT + SPEEDS.get(x, "")), 0)
    prompt, greater, other = THRESHOLD[program]
    report = (greater % x if "%d" in greater else greater) if x > 100 else other
    return Outcome(wire(prompt + report), 0)


def divide(dividend, divisor):
    """Quotient and remainder of a signed 32-bit division truncated toward zero."""
    q = abs(dividend) // abs(divisor) * (1 if (dividend < 0) == (divisor < 0) else -1)
    return signed(q, 32), dividend - q * divisor


def quotient(given):
    """The output and exit status of quotient for `given`."""
    reader = Reader(given)
    out = []
    answer = ord("j")
    while True:
        out.append(DIVIDEND)
        dividend = reader.number()
        if dividend is None:
            return Outcome(wire("".join(out)), 1)
        out.append(DIVISOR)
        divisor = reader.number()
        if divisor is None:
            return Outcome(wire("".join(out)), 1)
        dividend, divisor = signed(dividend, 32), signed(divisor, 32)
        if divisor == 0:
            out.append(REFUSED)
        else:
            out.append(RESULT % divide(dividend, divisor))
            out.append(AGAIN)
            answer = reader.character()
            if answer is None:
                return Outcome(wire("".join(out)), 1)
        if answer == ord("n"):
            return Outcome(wire("".join(out)), 0)


def shades(given):
    if not given:
        return Outcome(b"", 1)
    out = Transcript()
    out.echo(given[0])
    return Outcome(out.data, 0)


def expected(program, given):
    """What the manual says `program` writes, and its exit status, for the input `given`."""
    if program in ("compass", "dragons", "treasure"):
        return walk(program, given)
    if program == "quotient":
        return quotient(given)
    if program == "shades":
        return shades(given)
    return decision(program, given)


def listed_programs():
    """The nine programs from the project's one list of them: (name, reads) each,
    where reads is "keys" for a program that reads single keys, "line" for a typed line."""
    listed = []
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "programs.txt"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                name, _, reads = line.split()[:3]
                listed.append((name, reads))
    return tuple(listed)


LISTED = listed_programs()
PROGRAMS = tuple(name for name, _ in LISTED)
KEY_PROGRAMS = tuple(name for name, reads in LISTED if reads == "keys")
