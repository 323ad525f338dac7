"""Writes code page 437 as Python's own cp437 codec has it, for the unit tests:
a table from outside the console layer (and outside the target's C library,
which a cross build's root may lack the converters of), the Unicode character
of each code 0-255 as C++ source. The codec gives 0-31 and 127 as control
characters; the tests take those glyphs from the PC's character chart."""
import sys

codes = [ord(bytes([code]).decode("cp437")) for code in range(256)]
rows = (", ".join("0x%04x" % c for c in codes[i:i + 8]) for i in range(0, 256, 8))
with open(sys.argv[1], "w") as out:
    out.write("// Made by tests/unit/cp437_reference.py from Python's cp437 codec.\n"
              "inline constexpr char32_t python_cp437[256] = {\n    %s,\n};\n" % ",\n    ".join(rows))
