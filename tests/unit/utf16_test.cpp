// UTF-16 text turned into UTF-8, whole or a byte at a time, and in place.
#include "console/utf16.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using pcdialoge::utf16::Decoder;

// Decodes UTF-16 of either byte order and compares the UTF-8 that comes out. One decoder serves
// all pieces of a text, so half a unit or a lead surrogate at the end of one piece is carried into
// the next. The tests run a table of texts through this helper in several piece sizes, then use
// its result as the reference for a conversion within a single buffer, and last check the size
// computed for the opposite direction.
std::string convert(const std::string& in, bool big_endian, std::size_t piece)
{
    Decoder decoder(big_endian);
    std::string out;
    for (std::size_t i = 0; i < in.size(); i += piece) {
        const std::string part = in.substr(i, piece);
        // Two bytes of input give at most three of output. The 6 more are for what was held
        // before: a single byte can complete a unit after a lead without its trail, giving U+FFFD
        // and a character of three bytes.
        std::vector<unsigned char> buffer(3 * part.size() / 2 + 6);
        const std::size_t n = decoder.convert(reinterpret_cast<const unsigned char*>(part.data()), part.size(),
                                              buffer.data());
        out.append(reinterpret_cast<const char*>(buffer.data()), n);
    }
    return out;
}

// The utf8 is what comes out without any final flush; held counts the input bytes still waiting
// then, 1 for half a unit and 2 for a lead surrogate.
struct Case {
    std::string utf16;
    bool big_endian;
    std::string utf8;
    std::size_t held; // at the end
};

// The lengths are given because the texts contain zero bytes. In the pair, 3d d8 00 de is D83D
// DE00, that is 0x10000 + (0x3d << 10) + 0x200 = U+1F600.
const Case cases[] = {
    {std::string("n\0w\0\r\0", 6), false, "nw\r", 0},
    {std::string("\0n\0w", 4), true, "nw", 0},
    {std::string("\xfc\0\xac\x20", 4), false, "\xc3\xbc\xe2\x82\xac", 0},                 // ü €
    {std::string("\x3d\xd8\x00\xde", 4), false, "\xf0\x9f\x98\x80", 0},                   // a pair
    {std::string("\x00\xdc" "a\0", 4), false, "\xef\xbf\xbd" "a", 0},                       // a lone trail
    {std::string("\x3d\xd8" "a\0", 4), false, "\xef\xbf\xbd" "a", 0},                       // a lead, no trail
    {std::string("\x3d\xd8\x3d\xd8\x00\xde", 6), false, "\xef\xbf\xbd\xf0\x9f\x98\x80", 0}, // two leads
    {std::string("a\0b", 3), false, "a", 1},                                                // an odd byte
    {std::string("a\0\x3d\xd8", 4), false, "a", 2},                                         // a lead at the end
};

TEST(Utf16, BecomesUtf8WholeAndAByteAtATime)
{
    for (const Case& c : cases) {
        // Pieces of 1 cut every unit, pieces of 2 cut only between the halves of a pair, and
        // pieces of 3 do either.
        for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, c.utf16.size()}) {
            SCOPED_TRACE(testing::Message() << testing::PrintToString(c.utf16) << " in pieces of " << piece);
            EXPECT_EQ(convert(c.utf16, c.big_endian, piece), c.utf8);
        }
        Decoder decoder(c.big_endian);
        std::vector<unsigned char> out(16);
        decoder.convert(reinterpret_cast<const unsigned char*>(c.utf16.data()), c.utf16.size(), out.data());
        EXPECT_EQ(decoder.unconverted(), c.held);
    }
}

TEST(Utf16, InPlaceWithTheOutputHalfTheInputBeforeIt)
{
    // The worst case: every unit three bytes of UTF-8, after a held lead.
    std::string in = "\x3d\xd8";
    for (int i = 0; i < 1000; ++i)
        in += "\xac\x20";
    // The input is 2002 bytes, so the gap is 1009. The output grows by three bytes for every two
    // read and ends at 3003, still below the input's end at 3011; with too small a gap it would
    // overwrite units not yet read.
    const std::size_t gap = in.size() / 2 + 8;
    std::vector<unsigned char> buffer(gap + in.size());
    std::memcpy(buffer.data() + gap, in.data(), in.size());
    Decoder decoder;
    const std::size_t n = decoder.convert(buffer.data() + gap, in.size(), buffer.data());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), n), convert(in, false, in.size()));
}

TEST(Utf16, TheSizeOfUtf8TextInUtf16)
{
    // A character takes two bytes up to U+FFFF and four beyond, as a surrogate pair; how many
    // bytes it has in UTF-8 does not matter otherwise.
    const std::pair<std::string, std::size_t> sizes[] = {
        {"", 0}, {"a", 2}, {"\xc3\xbc", 2}, {"\xe2\x82\xac", 2}, {"\xf0\x9f\x98\x80", 4}, {"ab\xc3\xbc", 6}};
    for (const auto& [text, size] : sizes)
        EXPECT_EQ(pcdialoge::utf16::size_in_utf16(reinterpret_cast<const unsigned char*>(text.data()), text.size()),
                  size)
            << testing::PrintToString(text);
}

} // namespace
