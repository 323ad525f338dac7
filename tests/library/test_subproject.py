"""The console library as another project's dependency, taken in by
add_subdirectory() or FetchContent: that project gets the library and
nothing else of this one, unless it asks for more."""
import os
import re
import subprocess
import tarfile
import tempfile
import unittest

from dialogue import PROGRAMS, RUNNER
from own_program import SOURCE, compiler, run, transcript

CONSUMER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "consumer")
OWN_GIVEN, OWN_WRITES = b"5\n", ("Zahl: state 7, 5\r\n".encode(), 0)


def source_archive(path):
    """This tree's sources (what git has and would take) as a .tar.gz with one top folder."""
    listed = run(["git", "-C", SOURCE, "ls-files", "-z", "--cached", "--others", "--exclude-standard"]).stdout
    with tarfile.open(path, "w:gz") as archive:
        for name in sorted(set(listed.decode().split("\0")) - {""}):
            if os.path.isfile(os.path.join(SOURCE, name)):
                archive.add(os.path.join(SOURCE, name), arcname="pcdialoge-source/" + name)
    return path


class Consumer:
    """The consumer project configured, built and installed one way."""

    def __init__(self, folder, how, options=()):
        cxx, flags, link = compiler()
        self.build = os.path.join(folder, "build")
        self.prefix = os.path.join(folder, "installed")
        # No build type: a consumer may have none, and none may be forced on it.
        run(["cmake", "-S", CONSUMER, "-B", self.build, "-G", "Ninja", "-DHOW=" + how,
             "-DCMAKE_CXX_COMPILER=" + cxx, "-DCMAKE_CXX_FLAGS=" + " ".join(flags),
             "-DCMAKE_EXE_LINKER_FLAGS=" + " ".join(link)] + list(options))
        run(["cmake", "--build", self.build])
        run(["cmake", "--install", self.build, "--prefix", self.prefix])

    def built_files(self):
        return {name for _, _, names in os.walk(self.build) for name in names}

    def installed(self):
        return sorted(os.path.relpath(os.path.join(folder, name), self.prefix)
                      for folder, _, names in os.walk(self.prefix) for name in names)

    def tests(self):
        listed = run(["ctest", "--test-dir", self.build, "-N"]).stdout.decode()
        return re.findall(r"^\s*Test\s+#\d+: (.+)$", listed, flags=re.M)

    def targets(self):
        listed = run(["ninja", "-C", self.build, "-t", "targets", "all"]).stdout.decode()
        return {line.split(":", 1)[0] for line in listed.splitlines()}

    def cache(self):
        with open(os.path.join(self.build, "CMakeCache.txt"), encoding="utf-8") as f:
            return dict(line.split("=", 1) for line in f.read().splitlines() if "=" in line and line[0] not in "#/")

    def own_program(self):
        return transcript([os.path.join(self.build, "own")], OWN_GIVEN)


class AsADependency(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        url = "file://" + source_archive(os.path.join(cls.scratch.name, "pcdialoge-source.tar.gz"))
        cls.consumers = {
            how: Consumer(os.path.join(cls.scratch.name, how), how, ["-DPCDIALOGE_SOURCE=" + SOURCE,
                                                                      "-DPCDIALOGE_URL=" + url])
            for how in ("subdirectory", "fetch-source", "fetch-url")}

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_its_own_program_builds_and_runs_beside_a_namespace_console_of_its_own(self):
        for how, consumer in self.consumers.items():
            with self.subTest(how=how):
                self.assertEqual(consumer.own_program(), OWN_WRITES)

    def test_its_build_holds_the_library_and_no_program_of_ours(self):
        for how, consumer in self.consumers.items():
            with self.subTest(how=how):
                self.assertIn("libpcdialoge.a", consumer.built_files())
                self.assertEqual(consumer.built_files() & set(PROGRAMS), set())
                targets = consumer.targets()
                self.assertIn("pcdialoge_console", targets)
                self.assertEqual(targets & ({"console"} | set(PROGRAMS)), set())

    def test_its_tests_and_its_install_are_its_own(self):
        for how, consumer in self.consumers.items():
            with self.subTest(how=how):
                self.assertEqual(consumer.tests(), ["own_runs"])
                self.assertEqual(consumer.installed(), ["bin/own"])

    def test_it_keeps_its_cache_and_its_settings(self):
        for how, consumer in self.consumers.items():
            with self.subTest(how=how):
                cache = consumer.cache()
                self.assertEqual(cache["CMAKE_BUILD_TYPE:STRING"], "")
                self.assertNotIn("CMAKE_INSTALL_LIBDIR:PATH", cache)
                self.assertNotIn("BUILD_TESTING:BOOL", cache)
                self.assertFalse(os.path.exists(os.path.join(consumer.build, "CPackConfig.cmake")))

    def test_the_install_and_the_programs_when_asked_for(self):
        # Statically linked, too, where no sanitizer's runtime is linked (it cannot be, statically).
        static = "-fsanitize" not in " ".join(compiler()[2])
        consumer = Consumer(os.path.join(self.scratch.name, "asked"), "subdirectory",
                            ["-DPCDIALOGE_SOURCE=" + SOURCE, "-DPCDIALOGE_INSTALL=ON", "-DPCDIALOGE_PROGRAMS=ON",
                             "-DPCDIALOGE_STATIC=%s" % ("ON" if static else "OFF")])
        self.assertEqual(consumer.tests(), ["own_runs"])
        installed = consumer.installed()
        for part in ["bin/own", "include/pcdialoge/console/console.h", "lib/libpcdialoge.a",
                     "lib/cmake/pcdialoge/pcdialogeConfig.cmake"] + ["bin/" + name for name in PROGRAMS]:
            self.assertIn(part, installed)
        done = subprocess.run(RUNNER + [os.path.join(consumer.prefix, "bin", "limit")], input=b"150\n", capture_output=True,
                              check=False)
        self.assertEqual(done.stdout, "Geben Sie eine Zahl ein: Diese Zahl ist grösser als 100\r\n".encode())
        if static:
            headers = run(["readelf", "--program-headers", os.path.join(consumer.prefix, "bin", "limit")]).stdout
            self.assertNotIn(b"INTERP", headers)  # no dynamic loader to start it
        # What it installed of the library is a package of its own.
        packaged = Consumer(os.path.join(self.scratch.name, "packaged"), "package",
                            ["-DCMAKE_PREFIX_PATH=" + consumer.prefix])
        self.assertEqual(packaged.own_program(), OWN_WRITES)


if __name__ == "__main__":
    unittest.main()
