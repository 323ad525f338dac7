"""limit, limitecho, limitboth and platters with piped input: exact bytes and exit status."""
import unittest

from dialogue import run, wire

GREATER = "Diese Zahl ist grösser als 100\n"
NOT_GREATER = "Diese Zahl ist nicht grösser als 100\n"
PROMPTS = {
    "limit": "Geben Sie eine Zahl ein: ",
    "limitecho": "Geben Sie ein Zahl ein: ",
    "limitboth": "\nGeben Sie eine Zahl ein: ",
    "platters": "\nGeben Sie 33, 45, oder 75 ein: ",
}


def report(program, shown):
    """What each threshold program writes after its prompt for the number `shown` (a Whole number)."""
    if shown > 100:
        return "Die Zahl %d ist grösser als 100\n" % shown if program == "limitecho" else GREATER
    return NOT_GREATER if program == "limitboth" else ""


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
        for program in ("limit", "limitecho", "limitboth"):
            for given, shown in self.ENTRIES:
                with self.subTest(program=program, given=given[:20]):
                    out, status = run(program, given)
                    self.assertEqual(out, wire(PROMPTS[program] + report(program, shown)))
                    self.assertEqual(status, 0)

    def test_no_number_ends_with_status_1_after_the_prompt(self):
        for program in ("limit", "limitecho", "limitboth", "platters"):
            for given in (b"", b"abc\n", b"\n\n\n", b"-\n", b"0x\n", b"+ 5\n", b"\x00150\n"):
                with self.subTest(program=program, given=given):
                    out, status = run(program, given)
                    self.assertEqual(out, wire(PROMPTS[program]))
                    self.assertEqual(status, 1)


class RecordSpeeds(unittest.TestCase):
    CASES = [
        (b"33\n", "LP-Album\n"), (b"45\n", "Single-Auswahl\n"), (b"75\n", "Schellackplatte\n"),
        (b"33.3\n", "LP-Album\n"), (b"+45\n", "Single-Auswahl\n"), (b"45 33\n", "Single-Auswahl\n"),
        (b"041\n", "LP-Album\n"), (b"075\n", ""), (b"65569\n", "LP-Album\n"), (b"65611\n", "Schellackplatte\n"),
        (b"\n\n33\n", "LP-Album\n"), (b"0x4b\n", "Schellackplatte\n"),
    ] + [(b"%d\n" % n, "") for n in (32, 34, 44, 46, 74, 76, 78, 0, -33, 1000)]

    def test_speeds(self):
        for given, answer in self.CASES:
            with self.subTest(given=given):
                out, status = run("platters", given)
                self.assertEqual(out, wire(PROMPTS["platters"] + answer))
                self.assertEqual(status, 0)


if __name__ == "__main__":
    unittest.main()
