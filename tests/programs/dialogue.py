"""Shared helpers: where the programs are, and how their texts look on the wire."""
import os
import subprocess

BIN = os.environ.get("PROGRAM_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "build", "release", "bin"))


def program(name):
    return os.path.join(BIN, name)


def wire(text):
    """A text as the programs write it: UTF-8, every line feed as CR LF."""
    return text.replace("\n", "\r\n").encode("utf-8")


def run(name, given, timeout=20):
    """Runs a program with `given` piped in; returns (output bytes, exit status)."""
    done = subprocess.run([program(name)], input=given, stdout=subprocess.PIPE, timeout=timeout, check=False)
    return done.stdout, done.returncode
