"""Input redirected from a file: what follows the program's last read stays
for the next reader, and a byte order mark says how the text is written."""
import os
import shlex
import subprocess
import tempfile
import unittest

from dialogue import PROGRAMS, command, expected, run
from sessions import SESSIONS


def utf16(given, byte_order):
    """The same text in UTF-16, behind its mark."""
    text = given.decode("utf-8")
    return (b"\xff\xfe" + text.encode("utf-16-le")) if byte_order == "le" else (b"\xfe\xff" + text.encode("utf-16-be"))


class TheRestOfAFile(unittest.TestCase):
    def then_cat(self, name, content):
        """(PROG; cat) < file: what cat prints."""
        with tempfile.NamedTemporaryFile() as f:
            f.write(content)
            f.flush()
            line = "%s >/dev/null; cat" % shlex.join(command(name))
            with open(f.name, "rb") as given:
                done = subprocess.run(["sh", "-c", line], stdin=given, stdout=subprocess.PIPE, timeout=30, check=True)
            return done.stdout

    def test_the_next_reader_gets_what_the_program_did_not_use(self):
        cases = [
            ("limit", b"150 rest\nmore\n", b" rest\nmore\n"),
            ("limitecho", b"\n\n0x65+1\n", b"+1\n"),
            ("limit", b"abc\n", b"abc\n"),                       # a failed read leaves its byte
            ("platters", b"33", b""),                           # all used
            ("limit", b"7x", b"x"),                             # exactly one byte left
            ("compass", b"nw\rafter\n", b"after\n"),
            ("treasure", b"wwwsafter", b"after"),               # the end through exit
            ("quotient", b"7\n2\nn tail\n", b" tail\n"),
            ("shades", b"xrest", b"rest"),
            ("limit", b"\xef\xbb\xbf150 rest", b" rest"),
            ("limit", utf16(b"150 rest", "le"), " rest".encode("utf-16-le")),
        ]
        for name, content, rest in cases:
            with self.subTest(program=name, content=content):
                self.assertEqual(self.then_cat(name, content), rest)


class ByteOrderMarks(unittest.TestCase):
    def test_a_mark_at_the_start_gives_what_the_same_text_in_utf8_gives(self):
        for name in PROGRAMS:
            given = SESSIONS[name]
            for marked in (b"\xef\xbb\xbf" + given, utf16(given, "le"), utf16(given, "be")):
                with self.subTest(program=name, input=marked):
                    self.assertEqual(run(name, marked), expected(name, given))

    def test_an_odd_byte_at_the_end_is_the_end_of_input(self):
        self.assertEqual(run("limit", utf16(b"150", "le") + b"\n"), expected("limit", b"150"))

    def test_a_mark_elsewhere_is_no_mark(self):
        for given in (b"1\xef\xbb\xbf", b" \xff\xfe1\x00"):
            with self.subTest(input=given):
                self.assertEqual(run("limitecho", given), expected("limitecho", given))


if __name__ == "__main__":
    unittest.main()
