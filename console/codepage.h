// Code page 437, the old PC's character set.
#pragma once

#include "console/utf8.h"

#include <cstdint>

namespace pcdialoge::codepage {

// The Unicode character of code page 437's glyph for code (0 shows as a blank).
std::uint32_t glyph(unsigned char code);

// The code page 437 code of a character; 63 ("?") where the code page lacks it.
unsigned char from_unicode(std::uint32_t code_point);

// The code page 437 code of a complete UTF-8 character, 63 for a malformed one.
unsigned char code_of(const utf8::Character& character);

} // namespace pcdialoge::codepage
