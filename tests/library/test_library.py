"""The console as a library for one's own programs: what `cmake --install`
puts in place, and a program built against it once moved elsewhere."""
import glob
import os
import re
import shlex
import shutil
import subprocess
import unittest

from dialogue import RUNNER
from own_program import (EXAMPLE, SOURCE, build_with_cmake, build_with_pkg_config, compiler, expected,
                         LibraryInScratch, installed_library, pkg_config_folder, run, transcript)

BUILD = os.environ["BUILD_DIR"]


class InstalledLibrary(LibraryInScratch, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Installed in one place and used from another: nothing in it may
        # name the prefix it was installed to.
        super().setUpClass()
        moved = os.path.join(cls.scratch.name, "moved", "elsewhere")
        shutil.move(cls.prefix, moved)
        cls.prefix = moved

    def scratch_folder(self, name):
        return os.path.join(self.scratch.name, self.id().rsplit(".", 1)[1], name)

    def test_only_the_public_header_and_the_library_are_installed(self):
        include = os.path.join(self.prefix, "include")
        headers = sorted(os.path.relpath(p, include) for p in glob.glob(os.path.join(include, "**", "*"), recursive=True)
                         if os.path.isfile(p))
        self.assertEqual(headers, ["pcdialoge/console/console.h", "pcdialoge/console/inline_streams.h"])
        symbols = run(["nm", "-C", installed_library(self.prefix)]).stdout.decode()
        for public in ("console::getche()", "console::leave_key_mode()", "console::cout", "console::cin"):
            self.assertIn(public, symbols)
        self.assertNotIn("fresh_start", symbols)  # the tests' own
        page = os.path.join(self.prefix, "share", "man", "man3", "pcdialoge.3.gz")
        self.assertTrue(os.path.isfile(page))

    def test_the_library_holds_machine_code_alone(self):
        # No link-time bytecode, which only the same compiler could read, and
        # no compiler stamps, which would be copied into every program.
        sections = run(["readelf", "-S", "-W", installed_library(self.prefix)]).stdout.decode()
        self.assertIn(".text", sections)
        for needless in (".gnu.lto_", ".comment"):
            self.assertNotIn(needless, sections)

    def test_a_shared_library_of_ones_own_takes_the_library_in(self):
        cxx, flags, link = compiler()
        source = self.scratch_folder("greeting.cpp")
        os.makedirs(os.path.dirname(source), exist_ok=True)
        with open(source, "w", encoding="utf-8") as f:
            f.write('#include "console/console.h"\n\nvoid greet() { console::cout << "Hallo\\n"; }\n')
        shared = self.scratch_folder("libgreeting.so")
        run([cxx, "-std=c++20", "-shared", "-fPIC"] + flags + ["-I", os.path.join(self.prefix, "include", "pcdialoge"),
             source, installed_library(self.prefix)] + link + ["-o", shared])
        self.assertIn("greet", run(["nm", "-D", "-C", "--defined-only", shared]).stdout.decode())

    def test_each_installed_header_compiles_alone_without_a_warning(self):
        cxx, flags, _ = compiler()
        include = os.path.join(self.prefix, "include", "pcdialoge")
        for header in glob.glob(os.path.join(include, "**", "*.h"), recursive=True):
            name = os.path.relpath(header, include)
            with self.subTest(header=name):
                alone = self.scratch_folder(name.replace("/", "_") + ".cpp")
                os.makedirs(os.path.dirname(alone), exist_ok=True)
                with open(alone, "w", encoding="utf-8") as f:
                    f.write('#include "%s"\n' % name)
                run([cxx, "-std=c++20", "-fsyntax-only", "-Wall", "-Wextra", "-Wpedantic", "-Werror", "-I", include,
                     alone] + flags)

    def test_a_program_built_through_find_package_runs_as_the_example_says(self):
        build = build_with_cmake(self.scratch_folder("build"), ["-DCMAKE_PREFIX_PATH=" + self.prefix])
        program = [os.path.join(build, "einmaleins")]
        self.assertEqual(transcript(program), (expected(), 0))
        # The library's own end, at a failed read, holds in one's own program too.
        self.assertEqual(transcript(program, b"sieben\n"), ("Welche Reihe des Einmaleins? ".encode(), 1))

    def test_the_example_is_built_optimised_when_no_build_type_is_given(self):
        cxx, flags, link = compiler()
        build = self.scratch_folder("build")
        run(["cmake", "-S", EXAMPLE, "-B", build, "-G", "Ninja", "-DCMAKE_CXX_COMPILER=" + cxx,
             "-DCMAKE_CXX_FLAGS=" + " ".join(flags), "-DCMAKE_EXE_LINKER_FLAGS=" + " ".join(link),
             "-DCMAKE_PREFIX_PATH=" + self.prefix])
        commands = run(["cmake", "--build", build, "--verbose"]).stdout.decode()
        compile_line = next(line for line in commands.splitlines() if "einmaleins.cpp" in line and " -c " in line)
        self.assertRegex(compile_line, r" -O[23s] ")

    def test_the_readme_shows_the_example_as_it_is_and_what_it_writes(self):
        with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
            section = f.read().split("\n## Your own programs\n", 1)[1].split("\n## ", 1)[0]
        blocks = dict(re.findall(r"^```(\w*)\n(.*?)^```$", section, flags=re.M | re.S))
        for language, name in (("cpp", "einmaleins.cpp"), ("cmake", "CMakeLists.txt")):
            with open(os.path.join(EXAMPLE, name), encoding="utf-8") as f:
                self.assertEqual(blocks[language], f.read(), name)
        command, shown = blocks[""].split("\n", 1)
        build = build_with_cmake(self.scratch_folder("build"), ["-DCMAKE_PREFIX_PATH=" + self.prefix])
        # The program the command names starts under the emulator, where there is one.
        command = command.removeprefix("$ ").replace("./einmaleins", shlex.join(RUNNER + ["./einmaleins"]))
        done = subprocess.run(["bash", "-c", command], cwd=build, capture_output=True, check=False)
        self.assertEqual(done.stdout.decode("utf-8").replace("\r\n", "\n"), shown)

    def test_a_program_built_through_pkg_config_runs_as_the_example_says(self):
        os.makedirs(self.scratch_folder(""))
        program = build_with_pkg_config(self.scratch_folder("einmaleins"), pkg_config_folder(self.prefix))
        self.assertEqual(transcript([program]), (expected(), 0))
        version = run(["pkg-config", "--modversion", "pcdialoge"],
                      env=dict(os.environ, PKG_CONFIG_PATH=pkg_config_folder(self.prefix))).stdout
        self.assertEqual(version, b"1.0.0\n")

    def finds(self, name, wanted, prefix_path):
        """Whether a project's find_package(pcdialoge <wanted> CONFIG REQUIRED) succeeds."""
        source = self.scratch_folder(name)
        os.makedirs(source)
        with open(os.path.join(source, "CMakeLists.txt"), "w", encoding="utf-8") as f:
            f.write("cmake_minimum_required(VERSION 3.25)\nproject(wants LANGUAGES CXX)\n"
                    "find_package(pcdialoge %s CONFIG REQUIRED)\n" % wanted)
        # With this build's compiler: a cross build's package is for its target alone.
        done = run(["cmake", "-S", source, "-B", os.path.join(source, "build"), "-G", "Ninja",
                    "-DCMAKE_CXX_COMPILER=" + compiler()[0], "-DCMAKE_PREFIX_PATH=" + prefix_path], check=False)
        return done.returncode == 0, done.stderr.decode()

    def test_the_package_gives_the_version_it_has_and_no_other(self):
        for wanted, found in (("1.0", True), ("1", True), ("0.9", False), ("2.0", False), ("1.1", False)):
            with self.subTest(wanted=wanted):
                done, said = self.finds("wants-" + wanted, wanted, self.prefix)
                self.assertEqual(done, found, said)

    def test_the_package_gives_the_components_it_has_and_no_other(self):
        for wanted, found in (("COMPONENTS console", True), ("COMPONENTS screen", False),
                              ("COMPONENTS console screen", False), ("OPTIONAL_COMPONENTS screen", True)):
            with self.subTest(wanted=wanted):
                done, said = self.finds(wanted.replace(" ", "-"), wanted, self.prefix)
                self.assertEqual(done, found, said)

    def test_the_build_folder_is_a_package_too(self):
        build = build_with_cmake(self.scratch_folder("build"), ["-Dpcdialoge_DIR=" + BUILD])
        self.assertEqual(transcript([os.path.join(build, "einmaleins")]), (expected(), 0))


if __name__ == "__main__":
    unittest.main()
