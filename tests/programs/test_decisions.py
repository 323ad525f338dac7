"""limit, limitecho, limitboth and platters with piped input: exact bytes and exit status."""
import unittest

from dialogue import PLATTERS_PROMPT, SPEEDS, THRESHOLD, expected, prompt_of, run, whole_number, wire


class ThresholdReports(unittest.TestCase):
    # typed entry -> the Whole number the programs see
    ENTRIES = [
        (b"150\n", 150), (b"100\n", 100), (b"101\n", 101), (b"32767\n", 32767), (b"0\n", 0), (b"-1\n", -1),
        (b"-32768\n", -32768), (b"32768\n", -32768), (b"40000\n", -25536), (b"65637\n", 101),
        (b"-32769\n", 32767), (b"+150\n", 150), (b"0145\n", 101), (b"0144\n", 100), (b"0x65\n", 101),
        (b"150abc\n", 150), (b"\n\n  \n\t150\n", 150), (b"08\n", 0), (b"101", 101),
        (b" " * 3_000_000 + b"150\n", 150), (b"0" * 3_000_000 + b"145\n", 101),
    ]

    def test_each_entry_in_each_program(self):
        for given, shown in self.ENTRIES:
            self.assertEqual(whole_number(given), shown, given[:20])
            for program in THRESHOLD:
                with self.subTest(program=program, given=given[:20]):
                    self.assertEqual(run(program, given), expected(program, given))

    def test_the_reports_either_side_of_100(self):
        cases = [("limit", b"101\n", "Diese Zahl ist grösser als 100\n"), ("limit", b"100\n", ""),
                 ("limitecho", b"150\n", "Die Zahl 150 ist grösser als 100\n"), ("limitecho", b"-5\n", ""),
                 ("limitboth", b"101\n", "Diese Zahl ist grösser als 100\n"),
                 ("limitboth", b"100\n", "Diese Zahl ist nicht grösser als 100\n")]
        for program, given, report in cases:
            with self.subTest(program=program, given=given):
                self.assertEqual(run(program, given), (wire(prompt_of(program) + report), 0))

    def test_no_number_ends_with_status_1_after_the_prompt(self):
        for program in ("limit", "limitecho", "limitboth", "platters"):
            for given in (b"", b"abc\n", b"\n\n\n", b"-\n", b"0x\n", b"+ 5\n", b"\x00150\n"):
                with self.subTest(program=program, given=given):
                    self.assertEqual(run(program, given), (wire(prompt_of(program)), 1))


class RecordSpeeds(unittest.TestCase):
    CASES = [
        (b"33\n", 33), (b"45\n", 45), (b"75\n", 75), (b"33.3\n", 33), (b"+45\n", 45), (b"45 33\n", 45),
        (b"041\n", 33), (b"075\n", 61), (b"65569\n", 33), (b"65611\n", 75), (b"\n\n33\n", 33), (b"0x4b\n", 75),
    ] + [(b"%d\n" % n, n) for n in (32, 34, 44, 46, 74, 76, 78, 0, -33, 1000)]

    def test_speeds(self):
        for given, speed in self.CASES:
            with self.subTest(given=given):
                self.assertEqual(whole_number(given), speed)
                self.assertEqual(run("platters", given), (wire(PLATTERS_PROMPT + SPEEDS.get(speed, "")), 0))
                self.assertEqual(run("platters", given), expected("platters", given))


if __name__ == "__main__":
    unittest.main()
