"""A headless X display (Xvfb) for a terminal emulator or console window of
its own, keys typed into it with xdotool, and files a program writes there."""
import os
import shutil
import subprocess
import tempfile
import time

# The keys that a terminal speaking the keyboard protocol and the Windows
# console tell apart: xdotool's name of each, the PC's codes for it, and
# where it is typed ("both", "kitty" or "wine": what the other one does not
# deliver, or is not asked of it).
PC_KEYS = [
    ("Escape", [27], "both"),
    ("alt+Escape", [0, 1], "wine"),
    ("ctrl+Return", [10], "both"),
    ("alt+Return", [0, 28], "both"),
    ("ctrl+BackSpace", [127], "both"),
    ("alt+BackSpace", [0, 14], "both"),
    ("ctrl+Tab", [0, 148], "both"),
    ("alt+Tab", [0, 165], "both"),
    ("shift+Tab", [0, 15], "both"),
    ("alt+a", [0, 30], "both"),
    ("alt+1", [0, 120], "both"),
    ("alt+minus", [0, 130], "both"),
    ("alt+bracketleft", [0, 26], "kitty"),
    ("alt+slash", [0, 53], "wine"),
    ("ctrl+a", [1], "both"),
    ("ctrl+2", [0, 3], "both"),
    ("ctrl+6", [30], "both"),
    ("ctrl+minus", [31], "both"),
    ("ctrl+KP_5", [0, 143], "both"),
    ("ctrl+KP_Divide", [0, 149], "wine"),
    ("alt+KP_Add", [0, 78], "both"),
    ("ctrl+KP_Enter", [10], "both"),
    ("alt+KP_Enter", [0, 166], "wine"),
    ("ctrl+F1", [0, 94], "both"),
    ("alt+F12", [0, 140], "both"),
    ("shift+Up", [0, 72], "both"),
    ("ctrl+Left", [0, 115], "both"),
    ("alt+Home", [0, 151], "wine"),
    ("n", [110], "both"),
]


def pc_keys_for(where):
    """The keys of PC_KEYS typed at `where`, with their codes, in order."""
    return [(key, codes) for key, codes, at in PC_KEYS if at in ("both", where)]


class XDisplay:
    def __init__(self, test):
        """Starts Xvfb for the test's time, with a folder of its own in the build folder."""
        self.dir = tempfile.mkdtemp(prefix="x-", dir=os.environ["BUILD_DIR"])
        test.addCleanup(shutil.rmtree, self.dir, True)
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        test.addCleanup(stop, xvfb)
        display = xvfb.stdout.readline().strip().decode()
        if not display:
            raise AssertionError("Xvfb gave no display")
        self.env = dict(os.environ, DISPLAY=":" + display, LIBGL_ALWAYS_SOFTWARE="1",
                        XDG_CONFIG_HOME=self.dir, XDG_CACHE_HOME=self.dir, XDG_RUNTIME_DIR=self.dir)
        self.env.pop("TERM_PROGRAM", None)
        self.test = test

    def start(self, command):
        """Starts a program with a window on the display, stopped at the test's end."""
        process = subprocess.Popen(command, env=self.env, cwd=self.dir, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.test.addCleanup(stop, process)
        return process

    def focus(self, search, timeout=60.0):
        """Waits for a window that `xdotool search` finds by `search` and gives it the focus
        (a window made and dropped on the way is tried no further)."""
        end = time.monotonic() + timeout
        while True:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", *search], env=self.env,
                                   stdout=subprocess.PIPE).stdout.split()
            if found and subprocess.run(["xdotool", "windowfocus", found[-1]], env=self.env,
                                        stderr=subprocess.DEVNULL).returncode == 0:
                return
            if time.monotonic() > end:
                raise AssertionError("no window took the focus")
            time.sleep(0.2)

    def key(self, name):
        subprocess.run(["xdotool", "key", name], env=self.env, check=True)

    def file(self, name):
        try:
            with open(os.path.join(self.dir, name), errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def wait_for(self, name, text, timeout=20.0):
        end = time.monotonic() + timeout
        while text not in self.file(name):
            if time.monotonic() > end:
                raise AssertionError("%s never held %r: %r" % (name, text, self.file(name)))
            time.sleep(0.05)

    def codes(self, name):
        """The codes that the shape `codes` wrote into the file `name`, past its heading."""
        return [int(word) for word in self.file(name).split()[1:]]

    def first_key(self, name):
        """Types n until `codes` has it (the focus may come late); the codes so far."""
        self.wait_for(name, "Tasten:")
        for _ in range(10):
            self.key("n")
            try:
                self.wait_for(name, " 110", timeout=2)
                break
            except AssertionError:
                continue
        time.sleep(0.3)
        return self.codes(name)

    def codes_of_keys(self, keys, pause):
        """Types each of `keys` (rows of pc_keys_for), `pause` s apart, then q,
        which ends the shape `codes` (its output in codes.txt, its status in
        status.txt): the codes it read, and the codes the keys should give."""
        before = self.first_key("codes.txt")
        for key, _ in keys:
            self.key(key)
            time.sleep(pause)
        self.key("q")
        self.wait_for("status.txt", "0")
        return self.codes("codes.txt"), before + [code for _, codes in keys for code in codes] + [113]


def stop(process):
    process.kill()
    process.wait()
