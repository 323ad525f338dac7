"""A program at a real pseudo-terminal, as a shell with job control runs it.

A small session leader owns the terminal and starts the program in a process
group of its own in the foreground, so that stop signals work as they do at a
shell (a group with no parent in the session would have them discarded).
"""
import fcntl
import os
import resource
import select
import signal
import struct
import subprocess
import termios
import time
import traceback

from dialogue import RUNNER, program

# How long a wait may take: a program under an emulator starts and answers
# some times slower, the more so on a loaded machine.
PATIENCE = 15.0 if RUNNER else 5.0


def stty_g(fd):
    """What `stty -g` says of the terminal at fd."""
    return subprocess.run(["stty", "-g"], stdin=fd, stdout=subprocess.PIPE, check=True).stdout.strip()


class Session:
    def __init__(self, name, rows=30, cols=100, stdout=None, stderr=None, read_only_stdin=False, nonblocking=False,
                 file_size_limit=None, typed_ahead=b"", path=None, args=()):
        """`stdout`, `stderr`: file descriptors instead of the terminal; `read_only_stdin`:
        standard input the terminal opened for reading only (as `< /dev/tty` does);
        `nonblocking`: standard input's file description left non-blocking;
        `file_size_limit`: the largest file the program may write, in bytes;
        `typed_ahead`: keys typed before the program starts; `path`, `args`:
        a program other than the nine, and its arguments."""
        self.master, self.slave = os.openpty()
        os.write(self.master, typed_ahead)
        fcntl.ioctl(self.slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
        self.before = stty_g(self.slave)
        self.line_mode = termios.tcgetattr(self.slave)
        self.output = b""
        reports_r, reports_w = os.pipe()
        self.leader = os.fork()
        if self.leader == 0:  # pragma: no cover - the child side
            try:
                os.close(reports_r)
                os.close(self.master)
                self._lead(path or program(name), reports_w, stdout, stderr, read_only_stdin, nonblocking,
                           file_size_limit, list(args))
            except BaseException:
                traceback.print_exc()  # the test says no more than that the leader died
            finally:
                os._exit(127)
        os.close(reports_w)
        self.reports = os.fdopen(reports_r, "r")
        started = self.reports.readline()
        if not started:
            raise AssertionError("the session leader died before it started %s" % name)
        self.pid = int(started)

    def _lead(self, path, reports_w, stdout, stderr, read_only_stdin, nonblocking, file_size_limit, args):
        # Only the terminal, the report pipe and the chosen outputs stay open:
        # a pipe end held here would keep a reader alive that the test let go.
        keep = sorted({self.slave, reports_w} | {fd for fd in (stdout, stderr) if fd is not None})
        low = 3
        for fd in keep:
            os.closerange(low, fd)
            low = fd + 1
        os.closerange(low, 65536)
        os.setsid()
        fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
        signal.signal(signal.SIGTTOU, signal.SIG_IGN)
        signal.signal(signal.SIGHUP, signal.SIG_IGN)
        child = os.fork()
        if child == 0:
            os.setpgid(0, 0)
            os.tcsetpgrp(self.slave, os.getpgrp())
            # As a shell starts a program: every signal at its default (Python
            # ignores SIGPIPE and SIGXFSZ).
            for sig in (signal.SIGTTOU, signal.SIGHUP, signal.SIGPIPE, signal.SIGXFSZ):
                signal.signal(sig, signal.SIG_DFL)
            resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # SIGQUIT leaves no core behind
            for fd in (0, 1, 2):
                os.dup2(self.slave, fd)
            if read_only_stdin:
                os.dup2(os.open(os.ttyname(self.slave), os.O_RDONLY), 0)
            if stdout is not None:
                os.dup2(stdout, 1)
            if stderr is not None:
                os.dup2(stderr, 2)
            if nonblocking:
                os.set_blocking(0, False)
            if file_size_limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))
            command = RUNNER + [path] + args  # a program of another machine under its emulator
            os.execv(command[0], command)
        try:
            os.setpgid(child, child)
        except PermissionError:
            pass  # the child has set its group itself and exec'd already, as shells know
        os.write(reports_w, b"%d\n" % child)
        while True:
            _, status = os.waitpid(child, os.WUNTRACED | os.WCONTINUED)
            if os.WIFSTOPPED(status):
                os.write(reports_w, b"stopped %d\n" % os.WSTOPSIG(status))
            elif os.WIFCONTINUED(status):
                os.write(reports_w, b"continued\n")
            elif os.WIFSIGNALED(status):
                os.write(reports_w, b"signal %d\n" % os.WTERMSIG(status))
                os._exit(0)
            else:
                os.write(reports_w, b"exit %d\n" % os.WEXITSTATUS(status))
                os._exit(0)

    # ---- the terminal's side ---------------------------------------------

    def drain(self, seconds=0.0):
        """Reads what the program wrote, waiting up to `seconds` for more."""
        end = time.monotonic() + seconds
        while True:
            left = max(0.0, end - time.monotonic())
            ready, _, _ = select.select([self.master], [], [], left)
            if not ready:
                return self.output
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return self.output
            if not chunk:
                return self.output
            self.output += chunk

    def wait_for_output(self, expected, timeout=PATIENCE):
        end = time.monotonic() + timeout
        while expected not in self.output:
            if time.monotonic() > end:
                raise AssertionError("never shown: %r; shown: %r" % (expected, self.output[-300:]))
            self.drain(0.05)

    def in_key_mode(self):
        return not (termios.tcgetattr(self.slave)[3] & termios.ICANON)

    def wait_for_key_mode(self, wanted=True, timeout=PATIENCE):
        end = time.monotonic() + timeout
        while self.in_key_mode() != wanted:
            if time.monotonic() > end:
                raise AssertionError("key mode never became %s" % wanted)
            self.drain(0.02)

    def type(self, keys):
        os.write(self.master, keys)

    def settings(self):
        return stty_g(self.slave)

    def report(self, timeout=PATIENCE):
        """The next thing the leader saw happen to the program: 'exit N', 'signal N', 'stopped N'..."""
        ready, _, _ = select.select([self.reports], [], [], timeout)
        if not ready:
            raise AssertionError("the program did not end or stop within %s s" % timeout)
        return self.reports.readline().strip()

    def close(self):
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass
        try:
            os.kill(self.pid, signal.SIGKILL)
        except OSError:
            pass
        try:
            os.waitpid(self.leader, 0)
        except OSError:
            pass
        self.reports.close()
