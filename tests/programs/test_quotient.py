"""quotient with piped input: exact bytes and exit status."""
import unittest

from dialogue import RESULT, divide, expected, run, wire


class Divisions(unittest.TestCase):
    TABLE = [
        (7, 2, 3, 1), (-7, 2, -3, -1), (7, -2, -3, 1), (-7, -2, 3, -1), (1, 3, 0, 1), (-1, 3, 0, -1),
        (0, -5, 0, 0), (-2147483648, -1, -2147483648, 0), (-2147483648, 2147483647, -1, -1),
        (2147483647, -1, -2147483647, 0), (1, 65536, 0, 1), (-2147483648, 1, -2147483648, 0),
        (100, 7, 14, 2),
    ]

    def check(self, given, status=None):
        out, got_status = run("quotient", given)
        self.assertEqual((out, got_status), expected("quotient", given))
        if status is not None:
            self.assertEqual(got_status, status)
        return out

    def test_each_pair_truncates_toward_zero(self):
        for dividend, divisor, quotient, remainder in self.TABLE:
            with self.subTest(dividend=dividend, divisor=divisor):
                self.assertEqual(divide(dividend, divisor), (quotient, remainder))
                out = self.check(b"%d\n%d\nn\n" % (dividend, divisor), 0)
                self.assertIn(wire(RESULT % (quotient, remainder)), out)

    def test_the_session_of_the_manual(self):
        out = self.check(b"7\n2\nj\n5\n0\n-7\n2\nn\n", 0)
        self.assertEqual(out.count(wire("Divisor nicht zulässig!\n")), 1)
        self.assertEqual(out.count(wire("\nNoch einmal? (j/n): ")), 2)

    def test_entries_as_the_reader_takes_them(self):
        cases = [
            (b"2147483648\n1\nn\n", (-2147483648, 0)),
            (b"010\n0x10\nn\n", (0, 8)),
            (b"7 2\nn\n", (3, 1)),                 # both numbers from one line
            (b"7\n2\n  nein\n", (3, 1)),           # only the first character counts
            (b"7\n2\n\n\n\nn\n", (3, 1)),          # empty lines are no answer
            (b"7\n2\nN\n1\n1\nn", (1, 0)),         # N is no n: a second turn
            (b"7\n2\nJ\n1\n1\nn", (1, 0)),
        ]
        for given, last in cases:
            with self.subTest(given=given):
                self.assertTrue(self.check(given, 0).endswith(wire(RESULT % last + "\nNoch einmal? (j/n): ")))

    def test_a_divisor_of_0_is_refused_and_a_new_turn_begins(self):
        for given in (b"5\n0\n1\n1\nn\n", b"7\n2\nj\n5\n0\n1\n1\nn\n", b"1\n4294967296\n1\n1\nn\n",
                      b"1\n-0\n1\n1\nn\n"):
            with self.subTest(given=given):
                out = self.check(given, 0)
                self.assertIn(wire("Divisor nicht zulässig!\nGeben Sie den Dividend ein: "), out)

    def test_a_failed_read_ends_the_program_with_status_1(self):
        cases = [b"", b"7\n", b"7\n2\n", b"7\n2\nja\n", b"x\n", b"7\n\n\n", b"5\n0\n", b"5\n0\n" * 1000]
        for given in cases:
            with self.subTest(given=given[:30]):
                self.check(given, 1)

    def test_a_huge_line(self):
        out = self.check(b"0" * 5_000_000 + b"17 " + b" " * 5_000_000 + b"5\nn\n", 0)
        self.assertIn(wire(RESULT % (3, 0)), out)  # 017 is octal 15


if __name__ == "__main__":
    unittest.main()
