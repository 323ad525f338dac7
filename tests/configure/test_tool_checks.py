"""The configure's checks of the tools, with one tool hidden as a machine
without it would be (-DTOOL_<tool>=none): on a developer's machine the group
that needs it is left out with a warning, under CI (CI=true) the configure
fails; both name the tool and the Debian package of packages.txt that gives it."""
import os
import re
import shutil
import subprocess
import unittest

SOURCE = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
WORK = os.path.join(os.environ["BUILD_DIR"], "tool-checks")

# The variable that hides the tool, the tool and its package, and a group
# that needs it.
HIDDEN = [
    ("TOOL_tmux", "tmux", "tmux", "screen"),
    ("TOOL_git", "git", "git", "subproject"),
    ("TOOL_pkg_config", "pkg-config", "pkgconf", "library"),
    ("TOOL_readelf", "readelf", "binutils", "library"),
    ("TOOL_lintian", "lintian", "lintian", "package"),
]


def configure(hidden, ci):
    """This tree configured afresh with `hidden` set to none; its status and what it said."""
    build = os.path.join(WORK, hidden + ("-ci" if ci else ""))
    shutil.rmtree(build, ignore_errors=True)
    env = {name: value for name, value in os.environ.items() if name != "CI"}
    if ci:
        env["CI"] = "true"
    done = subprocess.run([os.environ.get("CMAKE_COMMAND", "cmake"), "-S", SOURCE, "-B", build, "-G", "Ninja",
                           "-D%s=none" % hidden], capture_output=True, text=True, env=env, check=False)
    # CMake folds its messages' lines: read them as one text.
    return done.returncode, re.sub(r"\s+", " ", done.stdout + done.stderr)


class HiddenTool(unittest.TestCase):

    def test_under_ci_the_configure_fails_naming_tool_and_package(self):
        for hidden, tool, package, group in HIDDEN:
            with self.subTest(tool=tool):
                status, said = configure(hidden, ci=True)
                self.assertNotEqual(status, 0, said)
                self.assertIn("The %s tests cannot be left out under CI: they need %s (Debian package %s), "
                              "which is not installed." % (group, tool, package), said)

    def test_elsewhere_the_group_is_left_out_with_a_warning(self):
        for hidden, tool, package, group in HIDDEN:
            with self.subTest(tool=tool):
                status, said = configure(hidden, ci=False)
                self.assertEqual(status, 0, said)
                self.assertIn("CMake Warning", said)
                self.assertIn("The %s tests are left out: they need %s (Debian package %s), "
                              "which is not installed." % (group, tool, package), said)
                self.assertNotIn("CMake Error", said)


if __name__ == "__main__":
    unittest.main()
