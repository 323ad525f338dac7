"""The programs started by hand in a real interactive bash, with job control,
in tmux: jobs in the background, and the terminal named as /dev/tty."""
import os
import shlex
import shutil
import tempfile
import unittest

import dialogue
from screen import Screen

PROMPT = dialogue.PROMPT.lstrip("\n")


class Shell(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(ignore_cleanup_errors=True)
        self.addCleanup(self.dir.cleanup)
        path = dialogue.shell_path(self.dir.name)
        line = "env -i PATH=%s TERM=xterm PS1='$ ' HOME=%s bash --norc --noprofile -i" % (
            shlex.quote(path), shlex.quote(self.dir.name))
        self.screen = Screen(None, line=line)
        self.addCleanup(self.screen.close)
        self.lines_run = 0
        self.run_line("set -b; cd %s" % shlex.quote(self.dir.name))

    def run_line(self, line, timeout=5.0):
        """Types a command line, then waits until the shell has run it: until a
        line of the screen is this call's own marker, which no earlier call wrote
        (the count of the markers on the screen would start again after a clear)."""
        self.lines_run += 1
        marker = "done-%d" % self.lines_run
        self.screen.type('%s\necho done-""%d\n' % (line, self.lines_run))  # the typed line is no marker
        self.screen.wait(lambda: marker in self.screen.lines(history=True), marker, timeout)

    def saved(self, name):
        with open(os.path.join(self.dir.name, name)) as f:
            return f.read()

    def background_job(self):
        stops = self.screen.text().count("Stopped")  # a job of an earlier subtest told of its stop too
        self.run_line("stty -g > before; compass &")
        self.screen.wait(lambda: self.screen.text().count("Stopped") > stops, "the job stopped at the terminal")

    def test_a_job_in_the_background_ends_when_killed(self):
        for sig in ("TERM", "HUP"):
            with self.subTest(signal=sig):
                self.background_job()
                self.run_line("kill -%s %%1; sleep 0.5; jobs > left; stty -g > after" % sig)
                self.assertEqual(self.saved("left"), "")
                self.assertEqual(self.saved("after"), self.saved("before"))
                self.run_line("clear")

    def test_a_job_in_the_background_brought_to_the_foreground_walks(self):
        self.background_job()
        self.screen.type("fg\n")
        # The job's name on a line of its own is fg's: the line telling of the
        # stop ends in the name too.
        self.screen.wait(lambda: "compass" in self.screen.lines(history=True), "fg naming the job")
        self.screen.wait_for_key_mode()
        self.screen.type("n")
        self.screen.wait(lambda: "Ihre Position ist 10, 9" in self.screen.text(), "the step north")
        self.screen.press("Enter")
        self.run_line("echo $? > status; stty -g > after")
        self.assertEqual(self.saved("status"), "0\n")
        self.assertEqual(self.saved("after"), self.saved("before"))

    def test_input_from_dev_tty_shares_the_cursor_of_the_output(self):
        # Backspace goes back over the prompt's blank, and the retry text follows there.
        self.run_line("clear")
        self.screen.type("compass < /dev/tty\n")
        self.screen.wait_for_count(PROMPT.rstrip(), 1)
        self.screen.press("BSpace")
        self.screen.wait_for_count(PROMPT.rstrip(), 2)
        self.screen.press("Enter")
        self.run_line("echo $? > status")
        self.assertEqual(self.saved("status"), "0\n")
        self.assertIn("\n" + PROMPT.rstrip() + dialogue.RETRY, self.screen.text())

    def test_output_closed_the_screen_shows_the_echo_alone(self):
        self.run_line("clear")
        self.screen.type("compass < /dev/tty >&-\n")
        self.screen.wait_for_count("compass < /dev/tty >&-", 1)
        self.screen.wait_for_key_mode()  # no prompt tells when keys are the program's, not the terminal's
        self.screen.type("nw")
        self.screen.wait(lambda: "compass < /dev/tty >&-\nnw" in self.screen.text(), "the echo of n and w")
        self.screen.press("Enter")
        self.run_line("echo $? > status")
        self.assertEqual(self.saved("status"), "0\n")
        self.assertNotIn("Ihre Position", self.screen.text())

    def test_no_controlling_terminal_the_echo_goes_to_the_terminal_by_its_name(self):
        self.run_line("clear")
        self.screen.type("setsid -w compass < $(tty) > out 2> errors\n")
        # Output to a file goes out as the program waits for a key, in key mode.
        self.screen.wait(lambda: os.path.exists(os.path.join(self.dir.name, "out")) and
                         PROMPT.rstrip() in self.saved("out"), "the prompt in the file")
        self.screen.type("o")
        self.screen.wait(lambda: "> out 2> errors\no" in self.screen.text(), "the echo of o")
        self.screen.press("Enter")
        self.run_line("echo $? > status")
        self.assertEqual(self.saved("status"), "0\n")
        self.assertIn("Ihre Position ist 11, 10", self.saved("out"))



@unittest.skipUnless(shutil.which("dash"), "needs dash")
class ShellThatPutsNothingBack(unittest.TestCase):
    """dash with job control keeps no terminal settings of its own for a job:
    what is changed while the job is stopped holds when it continues."""

    def test_a_setting_changed_while_the_walk_was_stopped_holds_at_fg_and_after_the_end(self):
        folder = tempfile.TemporaryDirectory(ignore_cleanup_errors=True)
        self.addCleanup(folder.cleanup)
        path = dialogue.shell_path(folder.name)
        screen = Screen(None, line="cd %s && env -i PATH=%s TERM=xterm PS1='$ ' dash -i -m" % (
            shlex.quote(folder.name), shlex.quote(path)))
        self.addCleanup(screen.close)
        screen.wait(lambda: "$" in screen.text(), "the prompt")
        screen.type("compass &\n")  # stops at its first key read
        screen.wait(lambda: "(n, s, o, w):" in screen.text(), "the first prompt")
        # dash tells of a stopped job when asked.
        screen.wait(lambda: screen.type("jobs\n") or "Stopped" in screen.text(), "the job stopped at the terminal")
        screen.type("stty intr ^A; stty -g > changed; fg\n")
        # The walk's prompt stands on the screen since its start: fg's line
        # naming the job, and key mode, tell that it goes on.
        screen.wait(lambda: "compass" in screen.lines(history=True), "fg naming the job")
        screen.wait_for_key_mode()
        screen.type("n")
        screen.wait(lambda: "Ihre Position ist 10, 9" in screen.text(), "the step north")
        screen.press("Enter")

        def prompt_after_the_walk():
            lines = screen.lines(history=True)
            ends = [i for i, line in enumerate(lines) if line.startswith("Beenden")]
            return ends and any(line.startswith("$") for line in lines[ends[-1] + 1:])
        screen.wait(prompt_after_the_walk, "the prompt after the walk")
        screen.type("stty -g > after; echo done-after\n")
        screen.wait(lambda: "\ndone-after" in screen.text(), "the settings after the end")
        with open(os.path.join(folder.name, "changed")) as changed, open(os.path.join(folder.name, "after")) as after:
            self.assertEqual(after.read(), changed.read())


if __name__ == "__main__":
    unittest.main()
