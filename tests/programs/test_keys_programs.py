"""compass, dragons, treasure and shades with piped keys: exact bytes and exit status."""
import unittest

from dialogue import FOUND, PROMPT, RETRY, run, walk, wire

class Walks(unittest.TestCase):
    def check(self, program, keys):
        self.assertEqual(run(program, keys.encode()), walk(program, keys.encode()))

    def test_the_manual_walk_of_compass(self):
        out, status = run("compass", b"nx\r")
        self.assertEqual(out, wire("\nIhre Position ist 10, 10" + PROMPT + "n"
                                   "\nIhre Position ist 10, 9" + PROMPT + "x" + RETRY +
                                   "\nIhre Position ist 10, 9" + PROMPT) + b"\rBeenden\r\n")
        self.assertEqual(status, 0)

    def test_enter_first_and_capitals_and_other_keys(self):
        for program in ("compass", "dragons", "treasure"):
            for keys in ("\r", "NSOW\r", "1 \x1b?\r", "nnnnnnnnnnn\r", "ssoo\r", "x\x08\x08\x08\r"):
                with self.subTest(program=program, keys=keys):
                    self.check(program, keys)

    def test_the_band_of_dragons(self):
        for keys in ("wwwww\r", "wwwwww\r", "wwwwwwo\r", "ooooo\r", "oooooo\r", "oooooox\r",
                     "n" * 50 + "s" * 100 + "\r", "wwwwwwnn\r"):
            with self.subTest(keys=keys):
                self.check("dragons", keys)

    def test_the_treasure_is_found_from_every_side(self):
        for keys in ("wwws", "swww", "wsww", "wwwwso", "ssswwwnn", "wwwsss\rx", "owwwws"):
            with self.subTest(keys=keys):
                out, status = run("treasure", keys.encode())
                self.assertEqual((out, status), walk("treasure", keys.encode()))
                self.assertTrue(out.endswith(wire(FOUND)))
                self.assertNotIn(b"7, 11", out)
                self.assertEqual(status, 0)

    def test_enter_ends_the_treasure_hunt_without_a_find(self):
        self.check("treasure", "ww\r")

    def test_coordinates_wrap_at_the_16_bit_bounds(self):
        for program in ("compass", "dragons"):
            with self.subTest(program=program):
                keys = "o" * 32758 + "w" + "n" * 32780 + "\r"
                out, status = run(program, keys.encode())
                self.assertEqual((out, status), walk(program, keys.encode()))
                self.assertIn(b"-32768, 10", out)
                self.assertIn(b"32767, -32768", out)
                self.assertEqual(status, 0)

    def test_every_byte_value_is_one_key_echoed_as_its_glyph(self):
        keys = bytes(b for b in range(256) if b != 13) + b"\r"
        out, status = run("compass", keys)
        self.assertEqual(status, 0)
        self.assertEqual(out.count(wire(RETRY)), 255 - 4)  # all but n s o w and Enter
        for glyph in ("☺", "♥", "←", "⌂", "ü", "█", "\u00a0"):
            self.assertIn((PROMPT + glyph).replace("\n", "\r\n").encode(), out)

    def test_the_end_of_input_ends_a_walk_with_status_1(self):
        for program in ("compass", "dragons", "treasure"):
            for keys in ("", "n", "nxw"):
                with self.subTest(program=program, keys=keys):
                    self.check(program, keys)


class Shades(unittest.TestCase):
    def test_any_key_ends_it_and_its_echo_is_the_only_output(self):
        for key, echo in ((b"x", b"x"), (b"\r", b"\r"), (b"\x1b[A", "←".encode()), (b"\xdb", "█".encode()),
                          (b"\x00", b" "), (b"\n", b"\n")):
            with self.subTest(key=key):
                out, status = run("shades", key)
                self.assertEqual(out, echo)
                self.assertEqual(status, 0)

    def test_no_key_at_all(self):
        self.assertEqual(run("shades", b""), (b"", 1))


if __name__ == "__main__":
    unittest.main()
