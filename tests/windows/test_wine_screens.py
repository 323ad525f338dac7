"""The Windows programs at a console: wine's, in tmux, which turns the
terminal's keys into console key events. What the screen shows is read back
with capture-pane.

wine's console holds the program alone, as a console started from Explorer
does: at the end the window's title says so, with the status the process
ends with, and a key pressed after the end closes it."""
import functools
import os
import shlex
import time
import unittest

import dialogue
from menu_screen import READ_1_21_X, menu_screen
from screen import Screen
from tabs_screen import BACK_TO_THE_START, tabs_screen

PROMPT = dialogue.PROMPT.lstrip("\n")
RETRY = dialogue.RETRY.rstrip("\n")
START = 30.0  # wine starts a console program in a few seconds at most


class WineScreen(unittest.TestCase):
    program = None

    def setUp(self):
        self.screen = Screen(self.program)
        self.addCleanup(self.screen.close)

    def walk(self, *keys):
        """Presses each key once its prompt is on the screen."""
        for count, key in enumerate(keys, 1):
            self.screen.wait_for_count(PROMPT.rstrip(), count, START if count == 1 else 5.0)
            if count == 1:
                self.screen.wait_for_key_mode()  # wine's console takes the terminal over late
            key()

    def end(self, status):
        """The end: the title names program and status, the screen stays, and a key ends it."""
        self.screen.wait(lambda: "beendet mit Status %d." % status in self.screen.title(), "the title of the end", 10.0)
        self.assertEqual(self.screen.title(), "%s \u2013 beendet mit Status %d. Eine Taste schlie\u00dft das Fenster."
                         % (os.path.basename(self.program), status))
        shown = self.screen.lines(history=True)
        time.sleep(0.5)  # time for a window that would not stay to close
        self.assertEqual(self.screen._recorded_status(), "")  # still held
        self.screen.type("q")
        self.assertEqual(self.screen.status(timeout=10.0), status)
        self.assertEqual(self.screen.lines(history=True)[:len(shown) - 3], shown[:len(shown) - 3])

    def answers(self):
        return [line[len(PROMPT):] for line in self.screen.lines(history=True) if line.startswith(PROMPT)]


class Compass(WineScreen):
    program = "compass"

    def test_the_nine_lines_of_a_short_walk(self):
        self.walk(*(functools.partial(self.screen.key, key) for key in dialogue.COMPASS_KEYS))
        self.end(0)
        self.assertEqual(self.screen.lines()[:9], dialogue.COMPASS_SCREEN)
        self.assertEqual(self.screen.terminal_settings(), self.screen.fresh_terminal_settings())

    def test_keys_give_the_pcs_codes(self):
        # Up 0 72 (H), F1 0 59 (;), Alt-x 0 45 (-), ü 129, Escape 27 (←), then Enter.
        self.walk(lambda: self.screen.press("Up"), lambda: None, lambda: self.screen.press("F1"), lambda: None,
                  lambda: self.screen.press("M-x"), lambda: None, lambda: self.screen.type("ü"),
                  lambda: self.screen.press("Escape"), lambda: self.screen.press("Enter"))
        self.end(0)
        self.assertEqual(self.answers()[:8], [" " + RETRY, "H" + RETRY, " " + RETRY, ";" + RETRY, " " + RETRY,
                                              "-" + RETRY, "ü" + RETRY, "←" + RETRY])
        self.assertEqual(self.screen.terminal_settings(), self.screen.fresh_terminal_settings())

    def test_ctrl_c_interrupts_nothing(self):
        # Windows reads Ctrl-C as the key 3; wine's console sends it as an
        # event, which the program ignores: the walk goes on either way.
        self.walk(lambda: self.screen.press("C-c"))
        self.screen.type("n")
        self.screen.wait(lambda: "Ihre Position ist 10, 9" in self.screen.text(), "the walk going on")
        self.screen.press("Enter")
        self.end(0)


class OwnProgram(unittest.TestCase):
    """A program of one's own: a key, then a line with the console's own echo
    and editing, then a key again."""

    def test_a_key_then_an_edited_line_then_a_key(self):
        def type_number(screen):
            screen.type("25")
            screen.press("BSpace")
            screen.type("1")

        menu = os.path.join(os.environ["SHAPES_DIR"], "menu.exe")
        self.assertEqual(menu_screen(self, shlex.join(dialogue.RUNNER + [menu]), type_number, START), READ_1_21_X)


    def test_after_a_prompt_with_a_tab_the_echo_of_backspace_goes_back_to_the_lines_start(self):
        tabs = os.path.join(os.environ["SHAPES_DIR"], "tabs.exe")
        self.assertEqual(tabs_screen(self, shlex.join(dialogue.RUNNER + [tabs]), START), BACK_TO_THE_START)


class Quotient(WineScreen):
    program = "quotient"

    def test_the_eleven_lines_of_a_session(self):
        seen = {}
        for number, (prompt, entry) in enumerate(dialogue.QUOTIENT_ENTRIES):
            seen[prompt] = seen.get(prompt, 0) + 1
            self.screen.wait_for_count(prompt, seen[prompt], START if number == 0 else 5.0)
            self.screen.type(entry)
            self.screen.press("Enter")
        self.end(0)
        self.assertEqual(self.screen.lines()[:12], dialogue.QUOTIENT_SCREEN)
        self.assertEqual(self.screen.terminal_settings(), self.screen.fresh_terminal_settings())

    def test_an_umlaut_typed_as_the_answer_is_one_character(self):
        for prompt, entry, count in (("Geben Sie den Dividend ein:", "7", 1), ("Geben Sie den Divisor ein:", "2", 1),
                                     ("Noch einmal? (j/n):", "ü", 1), ("Geben Sie den Dividend ein:", "1", 2),
                                     ("Geben Sie den Divisor ein:", "1", 2), ("Noch einmal? (j/n):", "n", 2)):
            self.screen.wait_for_count(prompt, count, START)
            self.screen.type(entry)
            self.screen.press("Enter")
        self.end(0)
        self.assertIn("Der Quotient ist 1 , Der Rest ist 0", self.screen.lines())


class Treasure(WineScreen):
    program = "treasure"

    def test_a_key_typed_ahead_does_not_close_the_window(self):
        # The treasure lies three steps west and one south; the x comes with them.
        self.walk(lambda: self.screen.type("wwwsx"))
        self.end(0)


class Endings(WineScreen):
    program = os.path.join(os.environ.get("TEST_PROGRAM_DIR", ""), "ending_program")

    def test_exit_is_held_with_its_status(self):
        self.screen.wait_for_count("Wie soll es enden?", 1, START)
        self.screen.type("e")
        self.end(42)

    def test_a_return_from_main_is_held_with_its_status(self):
        self.screen.wait_for_count("Wie soll es enden?", 1, START)
        self.screen.type("r")
        self.end(9)


class Limit(WineScreen):
    program = "limit"

    def test_a_failed_read_is_held_with_its_status(self):
        self.screen.wait_for_count("Geben Sie eine Zahl ein:", 1, START)
        self.screen.type("abc")
        self.screen.press("Enter")
        self.end(1)


if __name__ == "__main__":
    unittest.main()
