// Code page 437 against a table of it from outside the layer (Python's cp437
// codec), and the echo of each code.
#include "console/codepage.h"
#include "console/echo.h"
#include "ibm437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(CodePage437, EveryGlyphIsTheOneOfTheCodePage)
{
    // The counter is wider than a byte because an unsigned char would wrap from 255 to 0 and the
    // loop would never end.
    for (unsigned code = 1; code < 256; ++code) {
        SCOPED_TRACE(code);
        const std::uint32_t want = ibm437::glyph(static_cast<unsigned char>(code));
        ASSERT_NE(want, 0u);
        EXPECT_EQ(pcdialoge::codepage::glyph(static_cast<unsigned char>(code)), want);
    }
    EXPECT_EQ(pcdialoge::codepage::glyph(0), U' '); // 0 shows as a blank
}

TEST(GlyphEcho, ControlCodesActAndEveryOtherCodeShowsItsGlyph)
{
    using pcdialoge::echo_of;
    // Column is where the cursor stands before the echo. Backspace at 30 gives 29, but at 0 it
    // gives no bytes and stays at 0. The escape before "D" is a literal of its own because D is a
    // hex digit and would be read into \x1b.
    struct {
        unsigned char code;
        unsigned column;
        bool terminal;
        std::string bytes;
        unsigned column_after;
    } const cases[] = {
        {13, 30, true, "\r", 0},
        {7, 30, true, "\a", 30},
        {8, 30, true, "\b", 29},
        {8, 0, true, "", 0},
        {10, 30, true, "\x1b" "D", 30},
        {10, 30, false, "\n", 30},
        {0, 3, true, " ", 4},
        {1, 0, true, "\xe2\x98\xba", 1},    // ☺
        {3, 0, true, "\xe2\x99\xa5", 1},    // ♥
        {9, 0, true, "\xe2\x97\x8b", 1},    // ○
        {27, 0, true, "\xe2\x86\x90", 1},   // ←
        {72, 0, true, "H", 1},
        {127, 0, true, "\xe2\x8c\x82", 1},  // ⌂
        {129, 0, true, "\xc3\xbc", 1},      // ü
        {176, 0, false, "\xe2\x96\x91", 1}, // ░
        {219, 0, true, "\xe2\x96\x88", 1},  // █
        {225, 0, true, "\xc3\x9f", 1},      // ß
        {255, 0, true, "\xc2\xa0", 1},      // no-break space
    };
    for (const auto& c : cases) {
        // Without the cast the trace would show the code as a raw character, unreadable for 7 or
        // 8.
        SCOPED_TRACE(static_cast<int>(c.code));
        const pcdialoge::Echo echo = echo_of(c.code, c.column, c.terminal);
        // The length comes from count, so an empty echo compares equal to "".
        EXPECT_EQ(std::string(echo.bytes, echo.count), c.bytes);
        EXPECT_EQ(echo.column, c.column_after);
    }
}

// If two of the codes tested shared a glyph, from_unicode could return only one of them and the
// other would fail.
TEST(CodePage437, EveryGlyphIsDistinctAndReadsBackAsItsCode)
{
    for (unsigned code = 1; code < 256; ++code) {
        // 127 is not skipped with printable ASCII, as its glyph is U+2302, not U+007F.
        if (code >= 0x20 && code < 0x7f)
            continue;
        EXPECT_EQ(pcdialoge::codepage::from_unicode(pcdialoge::codepage::glyph(static_cast<unsigned char>(code))), code);
    }
}

} // namespace
