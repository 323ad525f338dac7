/*
 * Encodes code points as UTF-8 and collects a character from its bytes. Neither side checks for
 * surrogates or overlong forms; that is left to is_valid.
 */
#include "console/utf8.h"

namespace pcdialoge::utf8 {

std::size_t encode(std::uint32_t code_point, unsigned char* out)
{
    auto byte = [](std::uint32_t bits) { return static_cast<unsigned char>(bits); };
    if (code_point < 0x80) {
        out[0] = byte(code_point);
        return 1;
    }
    if (code_point < 0x800) {
        // U+00E9 becomes 0xc3 0xa9: the top bits 3, then the low six, 0x29.
        out[0] = byte(0xc0 | code_point >> 6);
        out[1] = byte(0x80 | (code_point & 0x3f));
        return 2;
    }
    if (code_point < 0x10000) {
        out[0] = byte(0xe0 | code_point >> 12);
        out[1] = byte(0x80 | (code_point >> 6 & 0x3f));
        out[2] = byte(0x80 | (code_point & 0x3f));
        return 3;
    }
    out[0] = byte(0xf0 | code_point >> 18);
    out[1] = byte(0x80 | (code_point >> 12 & 0x3f));
    out[2] = byte(0x80 | (code_point >> 6 & 0x3f));
    out[3] = byte(0x80 | (code_point & 0x3f));
    return 4;
}

std::size_t encode(std::uint32_t code_point, char* out)
{
    return encode(code_point, reinterpret_cast<unsigned char*>(out));
}

bool Character::start(unsigned char lead)
{
    static constexpr unsigned char lead_bits[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
    length_ = length_of(lead);
    // ASCII is refused here too, and code_point_ keeps its earlier value.
    if (length_ < 2) {
        missing_ = 0;
        return false;
    }
    code_point_ = lead & lead_bits[length_];
    missing_ = length_ - 1;
    return true;
}

// Call only while bytes are missing, as missing_ is unsigned and would wrap below zero. A refused
// byte changes nothing. 0xe2 0x82 0xac builds 0x2, 0x82, 0x20ac.
bool Character::take(unsigned char byte)
{
    if (!is_continuation(byte))
        return false;
    code_point_ = code_point_ << 6 | (byte & 0x3fu);
    --missing_;
    return true;
}

} // namespace pcdialoge::utf8
