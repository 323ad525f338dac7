// Code page 437, the old PC's character set, and UTF-8, in which today's
// terminals send and show characters.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pcdialoge::codepage {

// The Unicode character of code page 437's glyph for code (0 shows as a blank).
std::uint32_t glyph(unsigned char code);

// The code page 437 code of a character; 63 ("?") where the code page lacks it.
unsigned char from_unicode(std::uint32_t code_point);

// Writes code_point in UTF-8 into out (room for 4); returns the byte count.
std::size_t to_utf8(std::uint32_t code_point, char* out);

// One UTF-8 character taken a byte at a time.
class Utf8 {
public:
    // Starts a character on its lead byte; false for a byte that leads none.
    bool start(unsigned char lead);
    // Takes the next byte; false for one that cannot continue the character.
    bool take(unsigned char byte);
    // Tells whether all the character's bytes are in.
    bool complete() const { return missing_ == 0; }
    // The character's code page 437 code, 63 for a malformed one.
    unsigned char code() const;

private:
    std::uint32_t code_point_ = 0;
    unsigned length_ = 0;
    unsigned missing_ = 0;
};

} // namespace pcdialoge::codepage
