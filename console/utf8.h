// UTF-8, in which today's terminals send and show characters: the rules of
// its bytes, kept here alone for every part of the layer that reads or
// writes it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pcdialoge::utf8 {

// Tells whether a byte continues a character (10xxxxxx).
constexpr bool is_continuation(unsigned char byte)
{
    return (byte & 0xc0) == 0x80;
}

// The byte count of the character that lead begins: 1 for ASCII, 2 to 4 for
// a lead byte, 0 for a byte that begins none (a continuation byte, and 0xC0,
// 0xC1, 0xF5 to 0xFF, which could begin only overlong forms or what lies
// past U+10FFFF).
constexpr unsigned length_of(unsigned char lead)
{
    return lead < 0x80 ? 1 : lead < 0xc2 ? 0 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : lead < 0xf5 ? 4 : 0;
}

// Tells whether code_point, as written in length bytes, is a character: in
// its shortest form, no surrogate, not past U+10FFFF.
constexpr bool is_valid(std::uint32_t code_point, unsigned length)
{
    switch (length) {
    case 1:
        return code_point < 0x80;
    case 2:
        return code_point >= 0x80 && code_point < 0x800;
    case 3:
        return code_point >= 0x800 && code_point < 0x10000 && (code_point < 0xd800 || code_point > 0xdfff);
    case 4:
        return code_point >= 0x10000 && code_point <= 0x10ffff;
    default:
        return false;
    }
}

// Writes code_point in UTF-8 into out (room for 4); returns the byte count.
std::size_t encode(std::uint32_t code_point, unsigned char* out);
std::size_t encode(std::uint32_t code_point, char* out);

// One character taken a byte at a time.
class Character {
public:
    // Starts a character on its lead byte; false for a byte that leads none.
    bool start(unsigned char lead);
    // Takes the next byte; false for one that cannot continue the character.
    bool take(unsigned char byte);
    // Tells whether all the character's bytes are in.
    bool complete() const { return missing_ == 0; }
    // Tells whether the complete character is one (see is_valid).
    bool valid() const { return is_valid(code_point_, length_); }
    std::uint32_t code_point() const { return code_point_; }

private:
    std::uint32_t code_point_ = 0;
    unsigned length_ = 0;
    unsigned missing_ = 0;
};

} // namespace pcdialoge::utf8
