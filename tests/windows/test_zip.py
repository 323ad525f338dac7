"""The Windows packages: a .zip of the nine programs, their manual and a
README, and a .zip of the console library for mingw-w64."""
import glob
import os
import subprocess
import tempfile
import unittest
import zipfile

from dialogue import PROGRAMS, RUNNER
from own_program import SOURCE, build_with_cmake, expected, run, transcript

BUILD = os.environ["BUILD_DIR"]
PROGRAMS_ZIP = "pcdialoge-1.0.0-windows-x64.zip"
LIBRARY_ZIP = "pcdialoge-dev-1.0.0-windows-x64-mingw.zip"


class Zip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.TemporaryDirectory()
        # The programs' zip, then the library's, as the workflow makes them.
        for options in ([], ["-D", "PCDIALOGE_KIT=ON"]):
            subprocess.run(["cpack", "-G", "ZIP", *options, "-B", cls.out.name,
                            "--config", os.path.join(BUILD, "CPackConfig.cmake")], check=True, capture_output=True)

    @classmethod
    def tearDownClass(cls):
        cls.out.cleanup()

    def unpacked(self, name):
        """The one folder at the top of a .zip, named like it, unpacked: the two
        zips unpacked side by side stay apart."""
        made = sorted(os.path.basename(p) for p in glob.glob(os.path.join(self.out.name, "*.zip")))
        self.assertEqual(made, sorted([LIBRARY_ZIP, PROGRAMS_ZIP]))
        root = os.path.join(self.out.name, "unpacked", name[:-len(".zip")])
        with zipfile.ZipFile(os.path.join(self.out.name, name)) as archive:
            archive.extractall(root)
        top = name[:-len(".zip")]
        self.assertEqual(os.listdir(root), [top])
        return os.path.join(root, top)

    def test_the_library_zip_builds_a_program_of_ones_own_with_mingw(self):
        top = self.unpacked(LIBRARY_ZIP)
        files = sorted(os.path.relpath(os.path.join(folder, f), top) for folder, _, names in os.walk(top) for f in names)
        self.assertEqual(files, ["copyright.txt", "doc/pcdialoge.3.html", "include/pcdialoge/console/console.h",
                                 "include/pcdialoge/console/inline_streams.h",
                                 "lib/cmake/pcdialoge/pcdialogeConfig.cmake",
                                 "lib/cmake/pcdialoge/pcdialogeConfigVersion.cmake",
                                 "lib/cmake/pcdialoge/pcdialogeTargets-release.cmake",
                                 "lib/cmake/pcdialoge/pcdialogeTargets.cmake", "lib/libpcdialoge.a",
                                 "lib/pkgconfig/pcdialoge.pc"])
        with open(os.path.join(top, "copyright.txt"), "rb") as f:
            self.assertIn(b"License: MIT\r\n", f.read())
        with open(os.path.join(top, "doc", "pcdialoge.3.html"), encoding="utf-8") as f:
            self.assertIn("getche", f.read())
        # A toolchain that keeps find_package in the mingw sysroot is given
        # the package's folder itself.
        build = build_with_cmake(os.path.join(self.out.name, "own"), [
            "-DCMAKE_TOOLCHAIN_FILE=" + os.path.join(SOURCE, "cmake", "mingw-w64-x86_64.cmake"),
            "-Dpcdialoge_DIR=" + os.path.join(top, "lib", "cmake", "pcdialoge")])
        self.assertEqual(transcript([os.path.join(build, "einmaleins.exe")]), (expected(), 0))

    def test_the_library_zip_is_refused_by_a_native_configure(self):
        top = self.unpacked(LIBRARY_ZIP)
        refused = run(["cmake", "-S", SOURCE + "/example", "-B", os.path.join(self.out.name, "native"), "-G", "Ninja",
                       "-Dpcdialoge_DIR=" + os.path.join(top, "lib", "cmake", "pcdialoge")], check=False)
        self.assertNotEqual(refused.returncode, 0)
        self.assertIn("the library for Windows, built with mingw-w64", refused.stderr.decode())

    def test_the_zip_holds_the_programs_and_their_manual_and_runs(self):
        top = self.unpacked(PROGRAMS_ZIP)
        with open(os.path.join(top, "manual", "index.html"), encoding="utf-8") as f:
            index = f.read()
        with open(os.path.join(top, "README.txt"), "rb") as f:
            readme = f.read()
        self.assertNotIn(b"\n", readme.replace(b"\r\n", b""))  # every line in CR LF, for Notepad
        for said in (b"cmd", b"PowerShell", b"Explorer", b"Ctrl-Z", b"141", b"chcp 65001",
                     b"[Console]::OutputEncoding", b"manual\\index.html"):
            self.assertIn(said, readme)
        with open(os.path.join(top, "copyright.txt"), "rb") as f:
            self.assertIn(b"License: MIT\r\n", f.read())
        for name in PROGRAMS:
            program = os.path.join(top, name + ".exe")
            self.assertTrue(os.path.isfile(program), name)
            # It stands alone: no DLL but Windows' own, the C and C++ runtimes linked in.
            headers = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", program], capture_output=True,
                                     check=True).stdout.decode()
            dlls = {line.split(":", 1)[1].strip().lower() for line in headers.splitlines() if "DLL Name:" in line}
            self.assertLessEqual(dlls, {"kernel32.dll", "msvcrt.dll"}, name)
            with open(os.path.join(top, "manual", name + ".html"), encoding="ascii") as f:
                page = f.read()
            # The manual in its Windows form.
            for said in ("EXIT STATUS", "141", "Explorer"):
                self.assertIn(said, page)
            self.assertNotIn("SIGTERM", page)
            self.assertIn('<a href="%s.html">' % name, index)
        done = subprocess.run(RUNNER + [os.path.join(top, "limit.exe")], input=b"150\n", capture_output=True,
                              timeout=60, check=False)
        self.assertEqual(done.stdout, "Geben Sie eine Zahl ein: Diese Zahl ist grösser als 100\r\n".encode())
        self.assertEqual(done.returncode, 0)


if __name__ == "__main__":
    unittest.main()
