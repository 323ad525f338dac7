// The rules of UTF-8 that every part of the layer reads it by.
#include "console/codepage.h"
#include "console/key_sequences.h"
#include "console/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using namespace pcdialoge;

TEST(Utf8, TheLengthOfEveryLeadByte)
{
    for (unsigned byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const unsigned want = byte < 0x80    ? 1
                              : byte < 0xc2  ? 0 // continuation bytes, and leads of overlong forms only
                              : byte < 0xe0  ? 2
                              : byte < 0xf0  ? 3
                              : byte < 0xf5  ? 4
                                             : 0; // past U+10FFFF, or no UTF-8 at all (0xF8-0xFF)
        EXPECT_EQ(utf8::length_of(static_cast<unsigned char>(byte)), want);
        EXPECT_EQ(utf8::is_continuation(static_cast<unsigned char>(byte)), byte >= 0x80 && byte < 0xc0);
    }
}

// Each sequence taken whole: a character, or malformed (-1).
TEST(Utf8, ShortestFormNoSurrogatesNothingPastTheLastCharacter)
{
    struct {
        std::string bytes;
        long code_point;
    } const cases[] = {
        {"\xc3\xbc", 0xfc},
        {"\xe2\x82\xac", 0x20ac},
        {"\xf0\x9f\x98\x80", 0x1f600},
        {"\xf4\x8f\xbf\xbf", 0x10ffff},
        {"\xe0\x9f\xbf", -1},         // overlong: U+07FF in three bytes
        {"\xf0\x8f\xbf\xbf", -1},     // overlong: U+FFFF in four
        {"\xed\xa0\x80", -1},         // a surrogate
        {"\xed\xbf\xbf", -1},
        {"\xf4\x90\x80\x80", -1},     // U+110000
        {"\xc0\x80", -1},             // 0xC0 leads nothing
        {"\xf5\x80\x80\x80", -1},
        {"\xf8\x88\x80\x80\x80", -1}, // nor does 0xF8 (once the lead of five bytes)
        {"\xff", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        utf8::Character character;
        bool whole = character.start(static_cast<unsigned char>(c.bytes[0]));
        for (std::size_t i = 1; whole && i < c.bytes.size(); ++i)
            whole = character.take(static_cast<unsigned char>(c.bytes[i]));
        const bool valid = whole && character.complete() && character.valid();
        EXPECT_EQ(valid ? static_cast<long>(character.code_point()) : -1, c.code_point);
    }
}

TEST(Utf8, EveryCharacterIsEncodedAndDecodedAgain)
{
    for (std::uint32_t code_point = 0; code_point <= 0x10ffff; code_point += code_point < 0x800 ? 1 : 97) {
        if (code_point >= 0xd800 && code_point <= 0xdfff)
            continue;
        unsigned char bytes[4] = {};
        const std::size_t n = utf8::encode(code_point, bytes);
        ASSERT_EQ(n, utf8::length_of(bytes[0])) << code_point;
        if (n == 1) {
            ASSERT_EQ(bytes[0], code_point);
            continue;
        }
        utf8::Character character;
        ASSERT_TRUE(character.start(bytes[0]));
        for (std::size_t i = 1; i < n; ++i)
            ASSERT_TRUE(character.take(bytes[i]));
        ASSERT_TRUE(character.complete() && character.valid());
        ASSERT_EQ(character.code_point(), code_point);
    }
}

// The key decoder and the line discipline (see its tests) take a byte that
// leads no character alike: one "?" for it, one for each continuation byte.
TEST(Utf8, AByteThatLeadsNoCharacterIsAKeyOfItsOwn)
{
    for (const unsigned char lead : {0xc0, 0xc1, 0xf5, 0xf8, 0xfb, 0xfc, 0xfe, 0xff}) {
        SCOPED_TRACE(static_cast<int>(lead));
        KeySequences keys;
        std::string codes;
        for (const unsigned char byte : {lead, static_cast<unsigned char>(0x80), static_cast<unsigned char>(0x80)}) {
            keys.feed(byte);
            pc_keys::Key key = {};
            while (keys.take(key))
                codes += static_cast<char>(key.codes[0]);
        }
        EXPECT_EQ(codes, "???");
    }
}

} // namespace
