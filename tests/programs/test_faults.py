"""Ends and faults: the input ending at every byte, arbitrary bytes, and
output that is refused. (A line of a gigabyte is the benchmark's check.)"""
import os
import random
import subprocess
import time
import unittest

from dialogue import ON_WINDOWS, PROGRAMS, READER_GONE_STATUS, command, expected, run
from sessions import SESSIONS


class EndOfInput(unittest.TestCase):
    def test_the_input_ending_after_any_byte(self):
        # After each prompt, inside a number, between entries: the program ends
        # at once, with nothing written after what it had written.
        for name, session in SESSIONS.items():
            for cut in range(len(session) + 1):
                given = session[:cut]
                with self.subTest(program=name, given=given):
                    self.assertEqual(run(name, given, timeout=5), expected(name, given))


class ArbitraryBytes(unittest.TestCase):
    def inputs(self):
        chance = random.Random(1222)
        yield b"\x00" * 10
        yield bytes(range(0x80, 0x100))
        yield b"\r" * 5 + b"12\r3\r"
        yield b"1\r2\rn\r"
        for _ in range(40):
            alphabet = b"0123456789+-xXnjsowN \t\r\n\x00\x1b\x7f\x80\xc3\xbc\xff" if chance.random() < 0.5 \
                else bytes(range(256))
            yield bytes(chance.choice(alphabet) for _ in range(chance.randrange(1, 120)))
        # Every byte once; an umlaut and a second round; short runs with
        # Ctrl-Z, which a Windows runtime of old would take for the end.
        yield bytes(range(256)) + b"\r"
        yield "ü\r\n7 2\nja\n".encode()
        for _ in range(8):
            alphabet = b"0123456789+-xXnjsowN \t\r\n\x00\x1b\x7f\xc3\xbc\xff\x1a"
            yield bytes(chance.choice(alphabet) for _ in range(chance.randrange(1, 60)))

    def test_every_program_gives_its_defined_output(self):
        for name in PROGRAMS:
            for given in self.inputs():
                with self.subTest(program=name, given=given):
                    self.assertEqual(run(name, given), expected(name, given))


class NonBlockingInput(unittest.TestCase):
    def test_input_left_non_blocking_by_the_parent_is_waited_for(self):
        # Some runtimes hand down a pipe with O_NONBLOCK on; its bytes come later.
        for name, given in (("limit", b"150\n"), ("quotient", b"7\n2\nn\n"), ("compass", b"n\r"),
                            ("shades", b"x")):
            with self.subTest(program=name):
                read_end, write_end = os.pipe()
                os.set_blocking(read_end, False)
                child = subprocess.Popen(command(name), stdin=read_end, stdout=subprocess.PIPE)
                os.close(read_end)
                time.sleep(0.2)
                try:
                    for byte in given:
                        os.write(write_end, bytes([byte]))
                        time.sleep(0.01)
                except BrokenPipeError:
                    pass  # the program had what it needed: the rest stays unread
                os.close(write_end)
                out, _ = child.communicate(timeout=20)
                self.assertEqual((out, child.returncode), expected(name, given))


class RefusedOutput(unittest.TestCase):
    def test_a_full_device_is_no_reason_to_stop(self):
        cases = [("compass", b"nnnxs\r"), ("dragons", b"w" * 2000 + b"\r"), ("treasure", b"wwws"),
                 ("limit", b"150\n"), ("platters", b"33\n"), ("quotient", b"7\n2\nj\n" * 20000 + b"1\n1\nn\n"),
                 ("shades", b"x")]
        for name, given in cases:
            with self.subTest(program=name), open("/dev/full", "wb") as full:
                done = subprocess.run(command(name), input=given, stdout=full, timeout=20, check=False)
                self.assertEqual(done.returncode, 0)

    def test_a_reader_that_has_gone_ends_the_program(self):
        for name, given in (("compass", b"nnn\r"), ("quotient", b"7\n2\nj\n" * 100000), ("limit", b"150\n")):
            with self.subTest(program=name):
                read_end, write_end = os.pipe()
                os.close(read_end)
                done = subprocess.run(command(name), input=given, stdout=write_end, timeout=20, check=False)
                os.close(write_end)
                self.assertEqual(done.returncode, READER_GONE_STATUS)


if __name__ == "__main__":
    unittest.main()
