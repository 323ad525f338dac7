"""One whole session of each program, as a user would type it: the input
that the tests of ends and of redirected files start from. Between them
they take every path a program has to its end: keys with Escape, a wrong
key, numbers with blanks, a sign, hex, a second round of quotient, and an
answer that is no ASCII (ü, for the UTF-16 files)."""

SESSIONS = {
    "compass": b"nxwo\x1bs\r", "dragons": b"wwwwwwno\r", "treasure": b"wwwws\ro",
    "limit": b"  150\n", "limitecho": b"\n0x7fff\n", "limitboth": b"-12\n", "platters": b"+45 33\n",
    "quotient": b"7\n2\nj\n5\n0\n-7\n2\n\xc3\xbc\n", "shades": b"x",
}
