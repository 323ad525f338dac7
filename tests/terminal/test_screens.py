"""What the screen of a real terminal emulator shows, prompt by prompt."""
import functools
import unittest

import dialogue
from screen import Screen

# The texts as the screen shows them, without the line ends around them.
PROMPT = dialogue.PROMPT.lstrip("\n")
RETRY = dialogue.RETRY.rstrip("\n")


class ScreenTest(unittest.TestCase):
    program = None

    def setUp(self):
        self.screen = Screen(self.program)
        self.addCleanup(self.screen.close)


class QuotientScreen(ScreenTest):
    program = "quotient"

    def test_the_eleven_lines_of_a_session(self):
        seen = {}
        for prompt, entry in dialogue.QUOTIENT_ENTRIES:
            # The prompt is on the screen before the program waits for the entry.
            seen[prompt] = seen.get(prompt, 0) + 1
            self.screen.wait_for_count(prompt, seen[prompt])
            self.screen.type(entry)
            self.screen.press("Enter")
        self.assertEqual(self.screen.status(), 0)
        self.assertEqual(self.screen.lines()[:12], dialogue.QUOTIENT_SCREEN)
        self.assertEqual(self.screen.cursor(), (0, 11))


    def test_an_umlaut_typed_as_the_answer_is_one_character(self):
        # ü is one code (129), no "n": a new turn begins and waits for its dividend.
        for prompt, entry, count in (("Geben Sie den Dividend ein:", "7", 1), ("Geben Sie den Divisor ein:", "2", 1),
                                     ("Noch einmal? (j/n):", "ü", 1), ("Geben Sie den Dividend ein:", "1", 2),
                                     ("Geben Sie den Divisor ein:", "1", 2), ("Noch einmal? (j/n):", "n", 2)):
            self.screen.wait_for_count(prompt, count)
            self.screen.type(entry)
            self.screen.press("Enter")
        self.assertEqual(self.screen.status(), 0)
        self.assertEqual(self.screen.lines()[3:8], [
            "Noch einmal? (j/n): ü", "Geben Sie den Dividend ein: 1", "Geben Sie den Divisor ein: 1",
            "Der Quotient ist 1 , Der Rest ist 0", "Noch einmal? (j/n): n"])


class CompassScreen(ScreenTest):
    program = "compass"

    def walk(self, *keys):
        """Presses each key once its prompt is on the screen."""
        for count, key in enumerate(keys, 1):
            self.screen.wait_for_count(PROMPT.rstrip(), count)
            key()

    def test_the_nine_lines_of_a_short_walk(self):
        self.walk(*(functools.partial(self.screen.key, key) for key in dialogue.COMPASS_KEYS))
        self.assertEqual(self.screen.status(), 0)
        self.assertEqual(self.screen.lines()[:10], dialogue.COMPASS_SCREEN + [""])
        self.assertEqual(self.screen.cursor(), (0, 8))

    def test_an_arrow_key_is_two_keys(self):
        self.walk(lambda: self.screen.press("Up"), lambda: None, lambda: self.screen.press("Enter"))
        self.assertEqual(self.screen.status(), 0)
        lines = self.screen.lines()
        self.assertEqual(lines[2], PROMPT + " " + RETRY)  # 0 shows as a blank
        self.assertEqual(lines[5], PROMPT + "H" + RETRY)  # 72 is the glyph H
        self.assertEqual(lines[7], "Ihre Position ist 10, 10")

    def test_umlauts_backspace_ctrl_c_and_escape(self):
        self.walk(lambda: self.screen.type("ü"), lambda: self.screen.press("BSpace"),
                  lambda: self.screen.press("C-c"), lambda: self.screen.press("Escape"),
                  lambda: self.screen.press("Enter"))
        self.assertEqual(self.screen.status(), 0)
        lines = self.screen.lines()
        self.assertEqual(lines[2], PROMPT + "ü" + RETRY)
        self.assertEqual(lines[5], PROMPT.rstrip() + RETRY)  # back over the prompt's blank
        self.assertEqual(lines[8], PROMPT + "♥" + RETRY)     # Ctrl-C is the key 3
        self.assertEqual(lines[11], PROMPT + "←" + RETRY)    # Escape is the key 27
        self.assertTrue(lines[14].startswith("Beenden Sie"))


class EscapeWithAControlKey(ScreenTest):
    """Escape and a control byte at once, as fast typing, a paste or Alt sends them."""
    program = "compass"

    def test_no_byte_is_lost(self):
        # tmux sends each group of keys in one write, so the bytes arrive together.
        groups = [(("Escape", "C-c"), ["←" + RETRY, "♥" + RETRY]),   # 27, then Ctrl-C's 3
                  (("M-Enter",), [" " + RETRY, "∟" + RETRY]),       # Alt-Enter: 0, 28
                  (("M-Tab",), [" " + RETRY, "Ñ" + RETRY]),         # Alt-Tab: 0, 165
                  (("M-BSpace",), [" " + RETRY, "♫" + RETRY])]      # Alt-Backspace: 0, 14
        passes = 1
        for keys, _ in groups:
            self.screen.wait_for_count(PROMPT.rstrip(), passes)
            self.screen.press(*keys)
            passes += 2
        self.screen.wait_for_count(PROMPT.rstrip(), passes)
        self.screen.press("Escape")
        self.screen.wait_for_count(PROMPT.rstrip(), passes + 1)
        self.screen.press("Enter")
        self.assertEqual(self.screen.status(), 0)
        answers = [line[len(PROMPT):] for line in self.screen.lines(history=True) if line.startswith(PROMPT)]
        self.assertEqual(answers, [answer for _, shown in groups for answer in shown] + ["←" + RETRY])


class KeysAtTheTerminal(ScreenTest):
    """Keys as the terminal emulator sends them, each giving the old PC's codes."""
    program = "compass"

    # tmux key name -> the scan code after the 0, shown as its glyph
    KEYS = [("Up", "H"), ("Down", "P"), ("Left", "K"), ("Right", "M"), ("Home", "G"), ("End", "O"),
            ("PPage", "I"), ("NPage", "Q"), ("IC", "R"), ("DC", "S"), ("F1", ";"), ("F2", "<"), ("F5", "?"),
            ("F10", "D"), ("F11", "à"), ("F12", "å"), ("BTab", "☼"), ("M-a", "▲"), ("M-q", "►"),
            ("M-1", "x"), ("C-Left", "s"), ("M-Up", "ÿ")]

    def test_cursor_function_and_alt_keys_give_zero_and_their_scan_code(self):
        passes = 0
        for key, _ in self.KEYS:
            passes += 1
            self.screen.wait_for_count(PROMPT.rstrip(), passes)
            self.screen.press(key)
            passes += 1  # the scan code is a key of its own
        self.screen.wait_for_count(PROMPT.rstrip(), passes + 1)
        self.screen.press("Enter")
        self.assertEqual(self.screen.status(), 0)
        answers = [line[len(PROMPT):] for line in self.screen.lines(history=True) if line.startswith(PROMPT)]
        expected = []
        for _, glyph in self.KEYS:
            # The scan code is judged like any key: Ctrl-Left's 115 is "s", a step south.
            expected += [" " + RETRY, glyph if glyph in "nsow" else glyph + RETRY]
        self.maxDiff = None
        self.assertEqual(answers, expected)


class TreasureScreen(ScreenTest):
    program = "treasure"

    def test_the_find_stands_below_the_last_prompt(self):
        for count, key in enumerate("wwws", 1):
            self.screen.wait_for_count(PROMPT.rstrip(), count)
            self.screen.type(key)
        self.assertEqual(self.screen.status(), 0)
        lines = self.screen.lines()
        self.assertEqual(lines[8], PROMPT + "s")
        self.assertEqual(lines[9], "Sie haben den Schatz gefunden")
        self.assertEqual(self.screen.cursor(), (len("Sie haben den Schatz gefunden"), 9))


if __name__ == "__main__":
    unittest.main()
