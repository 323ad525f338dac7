"""The packages and the manual pages, as a user would install and read them."""
import glob
import gzip
import os
import re
import shutil
import subprocess
import tarfile
import tempfile
import unittest

from dialogue import KEY_PROGRAMS, PROGRAMS, RUNNER, shell_path
from own_program import build_with_cmake, build_with_pkg_config, expected, transcript

BUILD = os.environ["BUILD_DIR"]
SOURCE = os.path.join(os.path.dirname(__file__), "..", "..")
# The machine the packages are for: a cross build's target, else this one.
ARCHITECTURE = os.environ.get("DEB_ARCHITECTURE") or subprocess.run(
    ["dpkg", "--print-architecture"], capture_output=True, check=True).stdout.decode().strip()


PAGES = tuple(name + ".1" for name in PROGRAMS) + ("pcdialoge.3",)


class ManualPages(unittest.TestCase):
    def test_each_page_is_clean_roff(self):
        for name in PAGES:
            page = os.path.join(SOURCE, "man", name)
            with self.subTest(page=name):
                checked = subprocess.run(["groff", "-ww", "-z", "-man", page], capture_output=True, check=False)
                self.assertEqual((checked.returncode, checked.stderr), (0, b""))
                shown = subprocess.run(["man", "--warnings", "-l", page], capture_output=True, check=False,
                                       env=dict(os.environ, MANWIDTH="80"))
                self.assertEqual(shown.stderr, b"")
                text = re.sub(".\x08", "", shown.stdout.decode("utf-8"))  # no overstriking
                for heading in ("NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "EXAMPLE"):
                    self.assertIn(heading, text)

    @unittest.skipUnless(shutil.which("mandb"), "needs mandb")
    def test_the_library_page_opens_by_its_own_name_and_by_no_name_of_its_services(self):
        # Indexed as mandb indexes an installed page: `man cout` and `man 3 exit`
        # must not open it, and apropos finds it by the services it tells.
        with tempfile.TemporaryDirectory() as tree:
            os.makedirs(os.path.join(tree, "man3"))
            with open(os.path.join(SOURCE, "man", "pcdialoge.3"), "rb") as page, \
                    gzip.open(os.path.join(tree, "man3", "pcdialoge.3.gz"), "wb") as packed:
                packed.write(page.read())
            subprocess.run(["mandb", "-q", tree], capture_output=True, check=True)
            env = dict(os.environ, MANPATH=tree)
            where = lambda *name: subprocess.run(["man", "-w"] + list(name), capture_output=True, env=env,
                                                 check=False)
            self.assertEqual(where("pcdialoge").returncode, 0)
            for name in (["cout"], ["cin"], ["getche"], ["3", "exit"], ["getline"]):
                with self.subTest(name=name):
                    self.assertNotEqual(where(*name).returncode, 0, where(*name).stdout)
            found = subprocess.run(["man", "-k", "getche"], capture_output=True, env=env, check=False)
            self.assertIn(b"pcdialoge (3)", found.stdout)

    def rendered(self, name, windows, width):
        page = os.path.join(SOURCE, "man", name)
        done = subprocess.run(["groff", "-man", "-Tutf8", "-P-cbou", "-rLL=%dn" % width, "-rwindows=%d" % windows,
                               page], capture_output=True, check=True)
        return done.stdout.decode("utf-8")

    def test_no_word_is_broken_at_a_hyphen(self):
        # "Been-den", "limit-both(1)": texts and names stay whole at any width.
        for name in PAGES:
            for windows in (0, 1):
                for width in (50, 65, 80):
                    with self.subTest(page=name, windows=windows, width=width):
                        broken = [line for line in self.rendered(name, windows, width).splitlines()
                                  if re.search("\\w[-\u2010]$", line)]
                        self.assertEqual(broken, [])

    def test_the_windows_manual_tells_what_holds_on_windows(self):
        for name in PROGRAMS:
            with self.subTest(page=name):
                windows, linux = self.rendered(name + ".1", 1, 80), self.rendered(name + ".1", 0, 80)
                self.assertIn("141", windows)
                self.assertIn("Explorer", windows)
                self.assertNotIn("SIGTERM", windows)
                self.assertNotIn("$ ", windows)
                self.assertNotIn("Explorer", linux)
                if name not in KEY_PROGRAMS:  # it reads a line
                    self.assertIn("Ctrl-Z", windows)
                else:
                    self.assertIn("SIGTERM", linux)
                if name in ("compass", "dragons", "treasure"):
                    self.assertIn("Ctrl-C is the key 3", windows)


class Readme(unittest.TestCase):
    def test_the_scripted_examples_show_what_the_programs_do(self):
        with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        block = readme.split("### Driven by a script", 1)[1].split("```", 2)[1]
        examples = re.split(r"^\$ ", block.strip("\n"), flags=re.M)[1:]
        self.assertEqual(len(examples), 2)
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = shell_path(folder.name)
        for example in examples:
            command, shown = example.split("\n", 1)
            with self.subTest(command=command):
                done = subprocess.run(["bash", "-c", command], capture_output=True, check=False,
                                      env=dict(os.environ, PATH=path))
                self.assertEqual(done.stdout.decode("utf-8"), shown.rstrip("\n") + "\n")


class Packages(unittest.TestCase):
    def setUp(self):
        self.out = tempfile.TemporaryDirectory()
        self.addCleanup(self.out.cleanup)

    def make(self, generator):
        """The packages cpack makes, sorted by name; what it said is in self.said."""
        self.said = subprocess.run(["cpack", "-G", generator, "-B", self.out.name, "--config",
                                    os.path.join(BUILD, "CPackConfig.cmake")], check=True, capture_output=True,
                                   text=True)
        return sorted(p for p in glob.glob(os.path.join(self.out.name, "*")) if os.path.isfile(p))

    def check_tree(self, prefix):
        for name in PROGRAMS:
            binary = os.path.join(prefix, "bin", name)
            self.assertTrue(os.access(binary, os.X_OK), name)
            with open(binary, "rb") as f:
                self.assertNotIn(b".symtab", f.read(), name + " is not stripped")
            page = os.path.join(prefix, "share", "man", "man1", name + ".1.gz")
            with gzip.open(page) as f:
                self.assertTrue(f.read().startswith(b".TH " + name.upper().encode()), name)
        for package in ("pcdialoge", "pcdialoge-dev"):
            doc = os.path.join(prefix, "share", "doc", package)
            with open(os.path.join(doc, "copyright"), encoding="utf-8") as f:
                self.check_copyright(f.read())
            with gzip.open(os.path.join(doc, "changelog.gz")) as f:
                self.assertTrue(f.read().startswith(b"pcdialoge (1.0.0) "))
        done = subprocess.run(RUNNER + [os.path.join(prefix, "bin", "limit")], input=b"150\n", capture_output=True,
                              check=False)
        self.assertEqual(done.stdout, "Geben Sie eine Zahl ein: Diese Zahl ist grösser als 100\r\n".encode())
        self.assertEqual(done.returncode, 0)
        done = subprocess.run(RUNNER + [os.path.join(prefix, "bin", "treasure")], input=b"wwws", capture_output=True,
                              check=False)
        self.assertTrue(done.stdout.endswith("Sie haben den Schatz gefunden".encode()))

    def check_copyright(self, text):
        """A machine-readable copyright file (DEP-5) that gives every file the MIT licence."""
        self.assertTrue(text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        stanzas = [dict(re.findall(r"^([\w-]+): (.*)$", stanza, flags=re.M)) for stanza in text.split("\n\n")]
        every_file = [stanza for stanza in stanzas if stanza.get("Files") == "*"]
        self.assertEqual([stanza.get("License") for stanza in every_file], ["MIT"])
        self.assertIn("License: MIT\n Permission is hereby granted, free of charge", text)

    def check_own_program(self, prefix, sysroot=""):
        """One's own program builds against the prefix (under `sysroot`, if
        given), both ways, and runs; returns the prefix that its pkg-config
        file names."""
        build = build_with_cmake(os.path.join(self.out.name, "own"), ["-DCMAKE_PREFIX_PATH=" + prefix])
        self.assertEqual(transcript([os.path.join(build, "einmaleins")]), (expected(), 0))
        folder = glob.glob(os.path.join(prefix, "lib", "*", "pkgconfig"))
        self.assertEqual(len(folder), 1, "pcdialoge.pc lies where pkg-config looks by architecture")
        program = build_with_pkg_config(os.path.join(self.out.name, "einmaleins"), folder[0], sysroot)
        self.assertEqual(transcript([program]), (expected(), 0))
        with open(os.path.join(folder[0], "pcdialoge.pc"), encoding="utf-8") as f:
            return re.search(r"^prefix=(.*)$", f.read(), flags=re.M).group(1)

    def test_the_two_debs_install_and_a_program_of_ones_own_builds_against_them(self):
        debs = self.make("DEB")
        names = [os.path.basename(p) for p in debs]
        self.assertEqual(names, ["pcdialoge-dev_1.0.0_%s.deb" % ARCHITECTURE, "pcdialoge_1.0.0_%s.deb" % ARCHITECTURE])
        # The README names the PC's packages; another machine's differ in their architecture alone.
        with open(os.path.join(SOURCE, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        pc_names = [name.replace("_%s.deb" % ARCHITECTURE, "_amd64.deb") for name in reversed(names)]
        self.assertIn("apt install ./%s ./%s\n" % tuple(pc_names), readme)
        # Nothing that sounds amiss: each package has its dependencies.
        self.assertEqual(self.said.stderr, "")
        self.assertNotRegex(self.said.stdout, r"(?i)warning|not set|no dependencies")
        root = os.path.join(self.out.name, "root")
        for deb in debs:
            package = subprocess.run(["dpkg-deb", "--field", deb, "Package"], capture_output=True, check=True).stdout
            files = subprocess.run(["dpkg-deb", "--contents", deb], capture_output=True, check=True).stdout.decode()
            multiarch = subprocess.run(["dpkg-deb", "--field", deb, "Multi-Arch"], capture_output=True,
                                       check=True).stdout
            depends = subprocess.run(["dpkg-deb", "--field", deb, "Depends"], capture_output=True,
                                     check=True).stdout
            with self.subTest(package=package):
                if package == b"pcdialoge\n":
                    self.assertEqual(depends, b"libc6 (>= 2.34)\n")
                    self.assertNotIn("/usr/include/", files)
                    self.assertNotIn("libpcdialoge.a", files)
                else:
                    self.assertEqual(depends, b"libc6-dev | libc-dev\n")
                    # The library lies under the multiarch folder: packages of
                    # it for two architectures install side by side.
                    self.assertEqual(multiarch, b"same\n")
                    self.assertRegex(files, r"/usr/lib/[a-z0-9_]+-linux-[a-z0-9_]+/libpcdialoge\.a\n")
                    self.assertNotIn("/usr/bin/", files)
                    for part in ("/usr/include/pcdialoge/console/console.h", "libpcdialoge.a", "pcdialoge.pc",
                                 "pcdialogeConfig.cmake", "pcdialogeConfigVersion.cmake", "man3/pcdialoge.3.gz",
                                 "doc/pcdialoge-dev/copyright"):
                        self.assertIn(part, files)
            subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        self.check_tree(os.path.join(root, "usr"))
        # The system's prefix is named as it is, as in every .pc file Debian ships.
        self.assertEqual(self.check_own_program(os.path.join(root, "usr"), sysroot=root), "/usr")

    def test_the_programs_are_for_the_packages_machine_and_need_the_c_library_alone(self):
        # As the package's Depends says, whatever the machine does without.
        if os.environ.get("SANITIZED") == "1":
            self.skipTest("the sanitizers' runtimes are shared libraries of their own")
        deb = next(p for p in self.make("DEB") if os.path.basename(p).startswith("pcdialoge_"))
        architecture = subprocess.run(["dpkg-deb", "--field", deb, "Architecture"], capture_output=True, check=True)
        self.assertEqual(architecture.stdout.decode().strip(), ARCHITECTURE)
        root = os.path.join(self.out.name, "root")
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
        for name in PROGRAMS:
            with self.subTest(program=name):
                dynamic = subprocess.run(["readelf", "--dynamic", os.path.join(root, "usr", "bin", name)],
                                         capture_output=True, check=True).stdout.decode()
                # On some machines (aarch64) the stack protector's guard is the
                # dynamic loader's, which is libc6's too.
                needed = re.findall(r"\(NEEDED\).*\[(.*)\]", dynamic)
                self.assertEqual([library for library in needed if not library.startswith("ld-linux")], ["libc.so.6"])

    def test_lintian_finds_no_error_and_no_warning(self):
        for deb in self.make("DEB"):
            with self.subTest(deb=os.path.basename(deb)):
                checked = subprocess.run(["lintian", "--tag-display-limit", "0", deb], capture_output=True,
                                         check=False)
                tags = [line for line in checked.stdout.decode().splitlines() if line[:2] in ("E:", "W:")]
                self.assertEqual(tags, [])
                self.assertEqual(checked.returncode, 0, checked.stdout.decode() + checked.stderr.decode())

    def test_lintian_has_not_even_a_hint_for_either_package(self):
        # Such as a static library's link-time bytecode, compiler stamps that
        # would go into every program linked with it, or programs built
        # without Debian's hardening.
        for deb in self.make("DEB"):
            with self.subTest(deb=os.path.basename(deb)):
                checked = subprocess.run(["lintian", "-I", "--tag-display-limit", "0", deb], capture_output=True,
                                         check=False)
                self.assertEqual(checked.stdout.decode().splitlines(), [])
                self.assertEqual(checked.returncode, 0, checked.stderr.decode())

    def test_the_tarball_unpacks_and_runs(self):
        made = self.make("TGZ")
        self.assertEqual(len(made), 1, made)
        tgz = made[0]
        root = os.path.join(self.out.name, "root")
        with tarfile.open(tgz) as archive:
            archive.extractall(root)
        tops = os.listdir(root)
        self.assertEqual(len(tops), 1)
        # Its one folder is a prefix, found as it is by CMAKE_PREFIX_PATH.
        prefix = os.path.join(root, tops[0])
        self.check_tree(prefix)
        self.assertEqual(self.check_own_program(prefix), "${pcfiledir}/../../..")


if __name__ == "__main__":
    unittest.main()
