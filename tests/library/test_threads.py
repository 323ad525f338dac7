"""Two threads at cout and cin at once, in a program of one's own: against
the installed library, and with the layer's sources built under
ThreadSanitizer. Each statement's output lands whole, nothing is lost, a
statement may call a function that writes, and two readers take turns."""
import os
import re
import subprocess
import tempfile
import unittest

from dialogue import RUNNER
from own_program import LibraryInScratch, SOURCE, compiler, installed_library, run

# ThreadSanitizer does not run under qemu-user, which runs a cross build's programs.
SANITIZER_RUNS = not RUNNER
STRESS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "threads")
LINE = re.compile(r"([ab])(\d+) ist eine Zeile, ganz: \2")


def build_stress(build, flags, link, options):
    cxx, _, _ = compiler()
    run(["cmake", "-S", STRESS, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
         "-DCMAKE_CXX_COMPILER=" + cxx, "-DCMAKE_CXX_FLAGS=" + " ".join(flags),
         "-DCMAKE_EXE_LINKER_FLAGS=" + " ".join(link)] + options)
    run(["cmake", "--build", build])
    return os.path.join(build, "stress")


def sanitizer_flags(flags):
    """The build's flags without another sanitizer, which ThreadSanitizer cannot run beside."""
    return [f for f in flags if not f.startswith("-fsanitize") and not f.startswith("-fno-sanitize")]


class Written:
    """What `stress write` wrote, checked line by line."""

    @staticmethod
    def check(test, out, count):
        lines = out.decode("utf-8").split("\r\n")
        test.assertEqual(lines[-2:], ["Ende (innen 7) 7", ""])
        seen = {"a": [], "b": []}
        for line in lines[:-2]:
            whole = LINE.fullmatch(line)
            test.assertIsNotNone(whole, "a line split or spoilt: %r" % line[:200])
            seen[whole.group(1)].append(int(whole.group(2)))
        test.assertEqual(seen, {"a": list(range(count)), "b": list(range(count))})


    @staticmethod
    def numbers(count):
        """The input of `stress read`: the numbers 1 to 2 * count, a line each."""
        return "".join("%d\n" % n for n in range(1, 2 * count + 1)).encode()


def read_lines_check(test, out, count):
    """What `stress read` wrote: each number once, on a whole line, and the sum."""
    lines = out.decode().split("\r\n")
    test.assertEqual(lines[-2:], ["Summe %d" % (count * (2 * count + 1)), ""])
    numbers = []
    for line in lines[:-2]:
        test.assertRegex(line, r"^[ab]\d+$")
        numbers.append(int(line[1:]))
    test.assertEqual(sorted(numbers), list(range(1, 2 * count + 1)))


class Threads(LibraryInScratch, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        _, flags, link = compiler()
        cls.stress = build_stress(os.path.join(cls.scratch.name, "plain"), flags, link,
                                  ["-DCMAKE_PREFIX_PATH=" + cls.prefix])
        if SANITIZER_RUNS:
            thread = ["-fsanitize=thread", "-fno-omit-frame-pointer"]
            cls.sanitized = build_stress(os.path.join(cls.scratch.name, "thread"), sanitizer_flags(flags) + thread,
                                         sanitizer_flags(link) + thread, ["-DPCDIALOGE_SOURCE=" + SOURCE])

    def stressed(self, program, mode, count, given=b"", into=None):
        env = dict(os.environ, TSAN_OPTIONS="halt_on_error=1 exitcode=66")
        done = subprocess.run(RUNNER + [program, mode, str(count)], input=given, stdout=into or subprocess.PIPE,
                              stderr=subprocess.PIPE, env=env, timeout=240, check=False)
        self.assertNotIn(b"ThreadSanitizer", done.stderr, done.stderr.decode(errors="replace")[:4000])
        self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace")[:4000])
        return done.stdout

    def test_two_writers_leave_every_line_whole_into_a_pipe_and_a_file(self):
        count = 300000
        Written.check(self, self.stressed(self.stress, "write", count), count)
        with tempfile.TemporaryFile() as file:
            self.stressed(self.stress, "write", count, into=file)
            file.seek(0)
            Written.check(self, file.read(), count)

    @unittest.skipUnless(SANITIZER_RUNS, "ThreadSanitizer does not run under qemu-user")
    def test_two_writers_under_thread_sanitizer(self):
        count = 20000
        Written.check(self, self.stressed(self.sanitized, "write", count), count)

    @unittest.skipIf(os.environ.get("SANITIZED") == "1", "a sanitizer's runtime brings the C++ runtime along")
    def test_a_program_of_one_thread_pays_for_the_lock_with_no_runtime(self):
        # A statement that holds the lock unlocks at its end, even when an
        # exception passes; with exceptions on, only insertions that cannot
        # throw keep the C++ runtime (its unwinder) out of the program: it
        # needs no more libraries than one that only reads a key.
        cxx, flags, link = compiler()
        key_only = os.path.join(self.scratch.name, "key_only.cpp")
        with open(key_only, "w", encoding="utf-8") as f:
            f.write('#include "console/console.h"\n\nint main()\n{\n    return console::getche();\n}\n')

        def needed(source, name):
            program = os.path.join(self.scratch.name, name)
            run([cxx, "-std=c++20", "-O2"] + flags + ["-I", os.path.join(self.prefix, "include", "pcdialoge"),
                 source, installed_library(self.prefix)] + link + ["-o", program])
            return re.findall(r"\(NEEDED\).*\[(.+)\]", run(["readelf", "-d", program]).stdout.decode())

        self.assertEqual(needed(os.path.join(SOURCE, "quotient", "quotient.cpp"), "quotient"),
                         needed(key_only, "key_only"))

    def test_two_readers_take_turns_and_lose_no_number(self):
        count = 20000
        for program in (self.stress, self.sanitized) if SANITIZER_RUNS else (self.stress,):
            with self.subTest(program):
                read_lines_check(self, self.stressed(program, "read", count, Written.numbers(count)), count)

if __name__ == "__main__":
    unittest.main()
