"""The Windows programs, under wine through pipes, write what the Linux
programs write for the same input, byte for byte, and end with the same status."""
import os
import random
import subprocess
import unittest

from dialogue import Outcome, PROGRAMS, command
from sessions import SESSIONS

LINUX = os.environ.get("LINUX_PROGRAM_DIR", "")


def inputs(name):
    chance = random.Random(name)
    yield SESSIONS[name]
    yield b""
    yield SESSIONS[name][:-1]
    yield bytes(range(256)) + b"\r"
    yield "ü\r\n7 2\nja\n".encode()
    for _ in range(8):
        alphabet = b"0123456789+-xXnjsowN \t\r\n\x00\x1b\x7f\xc3\xbc\xff\x1a"
        yield bytes(chance.choice(alphabet) for _ in range(chance.randrange(1, 60)))


class Transcripts(unittest.TestCase):
    def test_each_program_gives_the_linux_transcript(self):
        self.assertTrue(os.path.isdir(LINUX), "the Linux build's programs are needed: " + LINUX)
        for name in PROGRAMS:
            for given in inputs(name):
                with self.subTest(program=name, given=given):
                    linux = subprocess.run([os.path.join(LINUX, name)], input=given, capture_output=True, timeout=20)
                    windows = subprocess.run(command(name), input=given, capture_output=True, timeout=60)
                    self.assertEqual(Outcome(windows.stdout, windows.returncode), Outcome(linux.stdout, linux.returncode))


if __name__ == "__main__":
    unittest.main()
