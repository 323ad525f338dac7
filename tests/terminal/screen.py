"""A program in a real terminal emulator: tmux, read back with capture-pane."""
import os
import shlex
import subprocess
import tempfile
import time

from dialogue import command


class Screen:
    def __init__(self, name, rows=30, cols=100, line=None):
        """Runs program `name` in a new tmux pane, or else the shell command `line`."""
        self.dir = tempfile.TemporaryDirectory()
        self.socket = os.path.join(self.dir.name, "tmux")
        self.status_file = os.path.join(self.dir.name, "status")
        config = os.path.join(self.dir.name, "tmux.conf")
        with open(config, "w") as f:
            f.write("set -g status off\n")
        # CI may have no TERM; the emulator does not care what the outer terminal is.
        self.env = dict(os.environ, TERM="xterm")
        # The shell stays, silent, so that the screen keeps what the program left on it.
        if line is None:
            line = "%s; echo $? > %s; exec sleep 600" % (shlex.join(command(name)), shlex.quote(self.status_file))
        self.tmux("-f", config, "new-session", "-d", "-x", str(cols), "-y", str(rows), "-s", "t", line)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.socket] + list(args), env=self.env, check=True,
                              stdout=subprocess.PIPE, stdin=subprocess.DEVNULL).stdout.decode("utf-8")

    def lines(self, history=False):
        """The screen's lines; with `history`, the lines scrolled off it first."""
        start = ["-S", "-"] if history else []
        return self.tmux("capture-pane", "-p", "-t", "t:0", *start).split("\n")

    def cursor(self):
        x, y = self.tmux("display", "-p", "-t", "t:0", "#{cursor_x} #{cursor_y}").split()
        return int(x), int(y)

    def text(self):
        """All the screen has shown, the lines scrolled off it included."""
        return "\n".join(self.lines(history=True))

    def wait(self, predicate, what, timeout=5.0):
        end = time.monotonic() + timeout
        while not predicate():
            if time.monotonic() > end:
                raise AssertionError("never on the screen: %s\nscreen:\n%s" % (what, self.text()))
            time.sleep(0.02)

    def wait_for_count(self, text, count, timeout=5.0):
        """Waits until `text` stands `count` times on the screen."""
        self.wait(lambda: self.text().count(text) >= count, "%r %d times" % (text, count), timeout)

    def title(self):
        """The window's title, as the program set it."""
        return self.tmux("display", "-p", "-t", "t:0", "#{pane_title}").strip()

    def fresh_terminal_settings(self):
        """What `stty -g` says of a new pane's terminal, as tmux sets it up."""
        self.tmux("new-window", "-d", "-t", "t:9", "exec sleep 600")
        tty = self.tmux("display", "-p", "-t", "t:9", "#{pane_tty}").strip()
        with open(tty) as f:
            return subprocess.run(["stty", "-g"], stdin=f, stdout=subprocess.PIPE, check=True).stdout.strip()

    def terminal_settings(self):
        """What `stty -g` says of the pane's terminal."""
        tty = self.tmux("display", "-p", "-t", "t:0", "#{pane_tty}").strip()
        with open(tty) as f:
            return subprocess.run(["stty", "-g"], stdin=f, stdout=subprocess.PIPE, check=True).stdout.strip()

    def wait_for_key_mode(self, timeout=5.0):
        """Waits until the pane's terminal no longer reads by lines: keys sent
        before would be the terminal's to echo and edit."""
        tty = self.tmux("display", "-p", "-t", "t:0", "#{pane_tty}").strip()

        def key_mode():
            with open(tty) as f:
                settings = subprocess.run(["stty", "-a"], stdin=f, stdout=subprocess.PIPE, check=True).stdout.decode()
            return "-icanon" in settings.split()

        self.wait(key_mode, "key mode at the pane's terminal", timeout)

    def type(self, literal):
        self.tmux("send-keys", "-t", "t:0", "-l", "--", literal)

    def press(self, *keys):
        self.tmux("send-keys", "-t", "t:0", *keys)

    def key(self, key):
        """A key as the manual's screens list it: a character is typed, a key's name (Enter) pressed."""
        if len(key) == 1:
            self.type(key)
        else:
            self.press(key)

    def _recorded_status(self):
        try:
            with open(self.status_file) as f:
                return f.read().strip()
        except FileNotFoundError:
            return ""

    def status(self, timeout=5.0):
        """The program's exit status, once it has ended."""
        self.wait(self._recorded_status, "the end of the program", timeout)
        return int(self._recorded_status())

    def close(self):
        subprocess.run(["tmux", "-S", self.socket, "kill-server"], env=self.env, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.dir.cleanup()
