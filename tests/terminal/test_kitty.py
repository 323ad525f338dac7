"""A real kitty (headless, under Xvfb with Mesa's software renderer), keys
typed into it with xdotool: the keyboard protocol asked, pushed and popped,
and the PC's code of each key that the older forms could not tell apart."""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

# xdotool's name of the key, the codes the program must get.
KEYS = [
    ("Escape", [27]),
    ("ctrl+Return", [10]),
    ("alt+Return", [0, 28]),
    ("ctrl+BackSpace", [127]),
    ("alt+BackSpace", [0, 14]),
    ("ctrl+Tab", [0, 148]),
    ("alt+Tab", [0, 165]),
    ("shift+Tab", [0, 15]),
    ("alt+a", [0, 30]),
    ("alt+1", [0, 120]),
    ("alt+minus", [0, 130]),
    ("alt+bracketleft", [0, 26]),
    ("ctrl+a", [1]),
    ("ctrl+2", [0, 3]),
    ("ctrl+6", [30]),
    ("ctrl+minus", [31]),
    ("ctrl+KP_5", [0, 143]),
    ("alt+KP_Add", [0, 78]),
    ("ctrl+KP_Enter", [10]),
    ("ctrl+F1", [0, 94]),
    ("alt+F12", [0, 140]),
    ("shift+Up", [0, 72]),
    ("ctrl+Left", [0, 115]),
    ("n", [110]),
]


class RealKitty(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="kitty-", dir=os.environ["BUILD_DIR"])
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"],
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop, self.xvfb)
        display = self.xvfb.stdout.readline().strip().decode()
        self.assertTrue(display, "Xvfb gave no display")
        self.env = dict(os.environ, DISPLAY=":" + display, LIBGL_ALWAYS_SOFTWARE="1",
                        XDG_CONFIG_HOME=self.dir, XDG_CACHE_HOME=self.dir, XDG_RUNTIME_DIR=self.dir)
        self.env.pop("TERM_PROGRAM", None)

    @staticmethod
    def stop(process):
        process.kill()
        process.wait()

    def file(self, name):
        try:
            with open(os.path.join(self.dir, name)) as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def wait_for(self, name, text, timeout=20.0):
        end = time.monotonic() + timeout
        while text not in self.file(name):
            if time.monotonic() > end:
                raise AssertionError("%s never held %r: %r" % (name, text, self.file(name)))
            time.sleep(0.05)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, stdout=subprocess.PIPE, check=True).stdout

    def start_kitty(self, command):
        kitty = subprocess.Popen(["kitty", "--config", "NONE", "-o", "clear_all_shortcuts=yes", "sh", "-c", command],
                                 env=self.env, cwd=self.dir, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop, kitty)
        # kitty's window, once it is mapped, takes the focus; a window it
        # makes and drops on the way there is tried no further.
        end = time.monotonic() + 30
        while True:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "kitty"], env=self.env,
                                   stdout=subprocess.PIPE).stdout.split()
            if found and subprocess.run(["xdotool", "windowfocus", found[-1]], env=self.env,
                                        stderr=subprocess.DEVNULL).returncode == 0:
                return
            if time.monotonic() > end:
                raise AssertionError("no kitty window took the focus")
            time.sleep(0.2)

    def first_key(self):
        """Types n until the program has it (the focus may come late); its codes."""
        self.wait_for("codes.txt", "Tasten:")
        for _ in range(10):
            self.xdotool("key", "n")
            try:
                self.wait_for("codes.txt", " 110\n", timeout=2)
                break
            except AssertionError:
                continue
        time.sleep(0.3)  # the answer is in, and the protocol pushed
        return [int(line) for line in self.file("codes.txt").split()[1:]]

    def test_each_key_gives_the_pcs_code(self):
        codes = os.path.join(os.environ["BUILD_DIR"], "tests", "shapes", "codes")
        # What the terminal got is kept by a script of kitty's own: the
        # program's output goes to a file, its echo and the protocol to kitty.
        self.start_kitty("%s > codes.txt; echo $? > status.txt; sleep 30" % codes)
        before = self.first_key()
        for key, _ in KEYS:
            self.xdotool("key", key)
            time.sleep(0.05)
        self.xdotool("key", "q")
        self.wait_for("status.txt", "0")
        got = [int(line) for line in self.file("codes.txt").split()[1:]]
        expected = before + [code for _, key_codes in KEYS for code in key_codes] + [113]
        self.assertEqual(got, expected)

    def test_the_shell_after_the_program_gets_the_older_forms_again(self):
        # After the pop, Escape is one byte again, and Ctrl-Enter a carriage return.
        codes = os.path.join(os.environ["BUILD_DIR"], "tests", "shapes", "codes")
        self.start_kitty("%s > codes.txt; python3 -c \"import os, sys, tty; tty.setraw(0); "
                         "open('after.txt', 'w').write(repr(os.read(0, 100)))\"; sleep 30" % codes)
        self.first_key()
        self.xdotool("key", "Escape")
        self.wait_for("codes.txt", " 27\n")
        self.xdotool("key", "q")
        time.sleep(0.5)
        self.xdotool("key", "Escape")
        self.wait_for("after.txt", "'")
        self.assertEqual(self.file("after.txt"), repr(b"\x1b"))


if __name__ == "__main__":
    unittest.main()
