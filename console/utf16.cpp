/*
 * Turns UTF-16 bytes into UTF-8 a piece at a time, and measures UTF-8 text as UTF-16. The decoder
 * pairs bytes into units and units into characters; a byte or lead surrogate left over stays in
 * the object for the next call.
 */
#include "console/utf16.h"

#include "console/utf8.h"

namespace pcdialoge::utf16 {

static constexpr std::uint32_t replacement = 0xfffd;

static bool is_lead(std::uint32_t unit)
{
    return unit >= 0xd800 && unit <= 0xdbff;
}

static bool is_trail(std::uint32_t unit)
{
    return unit >= 0xdc00 && unit <= 0xdfff;
}

std::size_t Decoder::convert(const unsigned char* in, std::size_t n, unsigned char* out)
{
    unsigned char* const start = out;
    const unsigned char* const end = in + n;
    while (in < end) {
        unsigned char first = 0;
        if (has_odd_) {
            first = odd_;
            has_odd_ = false;
        } else {
            first = *in++;
            // With an odd byte held over, the loop condition already vouches for the second byte;
            // here it must be checked.
            if (in == end) {
                odd_ = first;
                has_odd_ = true;
                break;
            }
        }
        const unsigned char second = *in++;
        const std::uint32_t unit = big_endian_ ? (first << 8 | second) : (second << 8 | first);
        if (lead_ != 0) {
            const std::uint32_t lead = lead_;
            lead_ = 0;
            if (is_trail(unit)) {
                // 0xd83d then 0xde00 gives 0x10000 + 0xf400 + 0x200 = 0x1f600.
                out += utf8::encode(0x10000 + ((lead - 0xd800) << 10) + (unit - 0xdc00), out);
                continue;
            }
            // The unit that broke the pair is still handled below, and may itself be a lead.
            out += utf8::encode(replacement, out); // a lead without its trail
        }
        if (is_lead(unit))
            lead_ = static_cast<std::uint16_t>(unit);
        else
            out += utf8::encode(is_trail(unit) ? replacement : unit, out);
    }
    return static_cast<std::size_t>(out - start);
}

std::size_t size_in_utf16(const unsigned char* p, std::size_t n)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char c = p[i];
        // Four-byte characters need a surrogate pair: one ASCII letter and U+1F600 make 3 units,
        // so 6 bytes.
        if (!utf8::is_continuation(c)) // a character's first byte
            units += utf8::length_of(c) == 4 ? 2 : 1;
    }
    return 2 * units;
}

} // namespace pcdialoge::utf16
