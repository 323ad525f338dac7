"""quotient with piped input: exact bytes and exit status."""
import unittest

from dialogue import run, wire

DIVIDEND = "Geben Sie den Dividend ein: "
DIVISOR = "Geben Sie den Divisor ein: "
REFUSED = "Divisor nicht zulässig!\n"
AGAIN = "\nNoch einmal? (j/n): "


def result(quotient, remainder):
    return DIVIDEND + DIVISOR + "Der Quotient ist %d , Der Rest ist %d" % (quotient, remainder) + AGAIN


def refused():
    return DIVIDEND + DIVISOR + REFUSED


class Divisions(unittest.TestCase):
    TABLE = [
        (7, 2, 3, 1), (-7, 2, -3, -1), (7, -2, -3, 1), (-7, -2, 3, -1), (1, 3, 0, 1), (-1, 3, 0, -1),
        (0, -5, 0, 0), (-2147483648, -1, -2147483648, 0), (-2147483648, 2147483647, -1, -1),
        (2147483647, -1, -2147483647, 0), (1, 65536, 0, 1), (-2147483648, 1, -2147483648, 0),
        (100, 7, 14, 2),
    ]

    def test_each_pair_truncates_toward_zero(self):
        for dividend, divisor, quotient, remainder in self.TABLE:
            with self.subTest(dividend=dividend, divisor=divisor):
                out, status = run("quotient", b"%d\n%d\nn\n" % (dividend, divisor))
                self.assertEqual(out, wire(result(quotient, remainder)))
                self.assertEqual(status, 0)

    def test_the_session_of_the_manual(self):
        out, status = run("quotient", b"7\n2\nj\n5\n0\n-7\n2\nn\n")
        self.assertEqual(out, wire(result(3, 1) + refused() + result(-3, -1)))
        self.assertEqual(status, 0)

    def test_entries_as_the_reader_takes_them(self):
        cases = [
            (b"2147483648\n1\nn\n", result(-2147483648, 0)),
            (b"010\n0x10\nn\n", result(0, 8)),
            (b"7 2\nn\n", result(3, 1)),                 # both numbers from one line
            (b"7\n2\n  nein\n", result(3, 1)),           # only the first character counts
            (b"7\n2\n\n\n\nn\n", result(3, 1)),          # empty lines are no answer
            (b"7\n2\nN\n1\n1\nn", result(3, 1) + result(1, 0)),
            (b"7\n2\nJ\n1\n1\nn", result(3, 1) + result(1, 0)),
        ]
        for given, shown in cases:
            with self.subTest(given=given):
                out, status = run("quotient", given)
                self.assertEqual(out, wire(shown))
                self.assertEqual(status, 0)

    def test_a_divisor_of_0_is_refused_and_a_new_turn_begins(self):
        cases = [
            (b"5\n0\n1\n1\nn\n", refused() + result(1, 0)),
            (b"7\n2\nj\n5\n0\n1\n1\nn\n", result(3, 1) + refused() + result(1, 0)),
            (b"1\n4294967296\n1\n1\nn\n", refused() + result(1, 0)),
            (b"1\n-0\n1\n1\nn\n", refused() + result(1, 0)),
        ]
        for given, shown in cases:
            with self.subTest(given=given):
                out, status = run("quotient", given)
                self.assertEqual(out, wire(shown))
                self.assertEqual(status, 0)

    def test_a_failed_read_ends_the_program_with_status_1(self):
        cases = [
            (b"", DIVIDEND),
            (b"7\n", DIVIDEND + DIVISOR),
            (b"7\n2\n", result(3, 1)),
            (b"7\n2\nja\n", result(3, 1) + DIVIDEND),   # the "a" is no dividend
            (b"x\n", DIVIDEND),
            (b"7\n\n\n", DIVIDEND + DIVISOR),
            (b"5\n0\n", refused() + DIVIDEND),
            (b"5\n0\n" * 1000, refused() * 1000 + DIVIDEND),
        ]
        for given, shown in cases:
            with self.subTest(given=given[:30]):
                out, status = run("quotient", given)
                self.assertEqual(out, wire(shown))
                self.assertEqual(status, 1)

    def test_a_huge_line(self):
        out, status = run("quotient", b"0" * 5_000_000 + b"17 " + b" " * 5_000_000 + b"5\nn\n")
        self.assertEqual(out, wire(result(3, 0)))  # 017 is octal 15
        self.assertEqual(status, 0)


if __name__ == "__main__":
    unittest.main()
