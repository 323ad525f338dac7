"""The Windows package: a .zip of the nine programs, their manual and a README."""
import glob
import os
import subprocess
import tempfile
import unittest
import zipfile

from dialogue import PROGRAMS, RUNNER

BUILD = os.environ["BUILD_DIR"]


class Zip(unittest.TestCase):
    def test_the_zip_holds_the_programs_and_their_manual_and_runs(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run(["cpack", "-G", "ZIP", "-B", out, "--config", os.path.join(BUILD, "CPackConfig.cmake")],
                           check=True, capture_output=True)
            made = glob.glob(os.path.join(out, "*.zip"))
            self.assertEqual(len(made), 1, made)
            root = os.path.join(out, "unpacked")
            with zipfile.ZipFile(made[0]) as archive:
                archive.extractall(root)
            tops = os.listdir(root)
            self.assertEqual(len(tops), 1)
            top = os.path.join(root, tops[0])
            with open(os.path.join(top, "manual", "index.html"), encoding="utf-8") as f:
                index = f.read()
            with open(os.path.join(top, "README.txt"), "rb") as f:
                readme = f.read()
            self.assertNotIn(b"\n", readme.replace(b"\r\n", b""))  # every line in CR LF, for Notepad
            for said in (b"cmd", b"PowerShell", b"Explorer", b"Ctrl-Z", b"141", b"chcp 65001",
                         b"[Console]::OutputEncoding", b"manual\\index.html"):
                self.assertIn(said, readme)
            with open(os.path.join(top, "copyright.txt"), "rb") as f:
                self.assertIn(b"Copyright", f.read())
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
