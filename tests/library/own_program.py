"""A program of one's own, the README's example, built against an installed
console library the two ways the README shows, and what it must write."""
import glob
import os
import shlex
import subprocess
import tempfile

from dialogue import RUNNER

SOURCE = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
EXAMPLE = os.path.join(SOURCE, "example")

# The row 7, the row -3 given in hex as -0x3, then the end.
GIVEN = b"7\nj\n-0x3\nn\n"


def expected(rows=(7, -3)):
    """The transcript of the example for the rows given, answered j, ..., n."""
    out = ""
    for row in rows:
        out += "Welche Reihe des Einmaleins? "
        out += "".join("%d mal %d ist %d\n" % (i, row, i * row) for i in range(1, 11))
        out += "Möchten Sie noch eine Reihe (j/n)? "
    out += "Auf Wiedersehen\n"
    return out.replace("\n", "\r\n").encode("utf-8")


def compiler():
    """The compiler and flags the library was built with: a program of one's
    own is built alike (the sanitizers' builds need their runtimes)."""
    return (os.environ.get("CXX_COMPILER", "c++"), shlex.split(os.environ.get("CXX_FLAGS", "")),
            shlex.split(os.environ.get("LINKER_FLAGS", "")))


def run(command, check=True, env=None):
    done = subprocess.run(command, capture_output=True, check=False, env=env)
    if check and done.returncode != 0:
        raise AssertionError("%s failed (%d):\n%s%s" % (shlex.join(command), done.returncode,
                                                        done.stdout.decode(errors="replace"),
                                                        done.stderr.decode(errors="replace")))
    return done


def build_with_cmake(build, cmake_options, source=EXAMPLE):
    """Configures and builds a project out of this tree; returns the build folder."""
    cxx, flags, link = compiler()
    run(["cmake", "-S", source, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
         "-DCMAKE_CXX_COMPILER=" + cxx, "-DCMAKE_CXX_FLAGS=" + " ".join(flags),
         "-DCMAKE_EXE_LINKER_FLAGS=" + " ".join(link)] + cmake_options)
    run(["cmake", "--build", build])
    return build


def build_with_pkg_config(program, pkg_config_path, sysroot=""):
    """Compiles the example with one command, its flags from pkg-config; a
    package unpacked under `sysroot` is found as if it were installed."""
    cxx, flags, link = compiler()
    env = dict(os.environ, PKG_CONFIG_PATH=pkg_config_path, PKG_CONFIG_SYSROOT_DIR=sysroot)
    found = shlex.split(run(["pkg-config", "--cflags", "--libs", "pcdialoge"], env=env).stdout.decode())
    run([cxx, "-std=c++20"] + flags + [os.path.join(EXAMPLE, "einmaleins.cpp")] + found + link + ["-o", program])
    return program


def install_library(prefix):
    """Installs this build's library, as a program of one's own is built with it, into `prefix`."""
    run(["cmake", "--install", os.environ["BUILD_DIR"], "--prefix", prefix, "--component", "development"])


def installed_library(prefix):
    """The one static library installed under `prefix`."""
    found = glob.glob(os.path.join(prefix, "lib*", "**", "libpcdialoge.a"), recursive=True)
    assert len(found) == 1, found
    return found[0]


class LibraryInScratch:
    """For a test class: this build's library installed at cls.prefix, in a
    scratch folder of the class's own (cls.scratch)."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.prefix = os.path.join(cls.scratch.name, "installed")
        install_library(cls.prefix)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()


def pkg_config_folder(prefix):
    """Where the installed pcdialoge.pc lies under a prefix."""
    found = glob.glob(os.path.join(prefix, "**", "pkgconfig", "pcdialoge.pc"), recursive=True)
    assert len(found) == 1, found
    return os.path.dirname(found[0])


def transcript(command, given=GIVEN):
    """What the program writes with `given` piped in, and its status (under
    the emulator where there is one)."""
    done = subprocess.run(RUNNER + command, input=given, capture_output=True, timeout=60, check=False)
    return done.stdout, done.returncode
