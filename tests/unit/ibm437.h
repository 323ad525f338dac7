// Code page 437 from sources that are not the console layer's own: Python's
// cp437 codec (cp437_reference.py, made into a table by the build) for the
// codes 32-255 but 127, and the PC's character chart for the glyphs of 1-31
// and 127, which the codec has as control characters.
#pragma once

#include "cp437_reference.h"

#include <cstdint>

namespace ibm437 {

// The Unicode character that code 1-255 shows.
inline std::uint32_t glyph(unsigned char code)
{
    static const char32_t controls[] = U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
    if (code >= 1 && code < 0x20)
        return controls[code - 1];
    if (code == 0x7f)
        return 0x2302; // ⌂
    return python_cp437[code];
}

} // namespace ibm437
