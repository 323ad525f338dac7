// Code page 437 from a source that is not the console layer's own: glibc's
// iconv (IBM437) for the codes 32-255 but 127, and the PC's character chart
// for the glyphs of 1-31 and 127, which iconv has as control characters.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <cstdint>

namespace ibm437 {

// The Unicode character that code 1-255 shows; 0 when iconv cannot say.
inline std::uint32_t glyph(unsigned char code)
{
    static const char32_t controls[] = U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
    if (code >= 1 && code < 0x20)
        return controls[code - 1];
    if (code == 0x7f)
        return 0x2302; // ⌂
    iconv_t converter = iconv_open("UTF-32LE", "IBM437");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return 0;
    char in[1] = {static_cast<char>(code)};
    unsigned char out[4] = {};
    char* from = in;
    char* to = reinterpret_cast<char*>(out);
    std::size_t in_left = 1, out_left = 4;
    const bool converted = iconv(converter, &from, &in_left, &to, &out_left) != static_cast<std::size_t>(-1);
    iconv_close(converter);
    return converted ? out[0] | out[1] << 8 | out[2] << 16 | static_cast<std::uint32_t>(out[3]) << 24 : 0;
}

} // namespace ibm437
