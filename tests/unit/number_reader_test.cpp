// The number and character reader: prefixes, signs, narrowing, wrap-around,
// where reading stops and when it fails, over every way the input may be split.
#include "console/console.h"
#include "console/input_stream.h"
#include "fake_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {


// Chooses both the call and the narrowing in read_case: whole and long_whole go through
// read_number and keep 16 or 32 bits, character goes through read_character and keeps 8.
enum class Target { whole, long_whole, character };

// One input and what a single read must make of it. The input is a C string and ends at its first
// NUL, so inputs that hold a NUL are built as std::string with a length in tests of their own.
struct Case {
    const char* input;
    Target target;
    bool ok;
    // Compared only where ok is true; the 0 in the failing rows is a filler.
    std::int32_t value; // as the target holds it
    const char* rest;   // what the next reads find
};

// A leading 0 chooses octal, so "08" is the number 0 with the 8 left over, and "0144" is 64 + 32 +
// 4 = 100. Narrowing drops high bits: 40000 - 65536 = -25536. A sign or a 0x prefix is used up
// even if no digit follows, which is why "0x" fails with nothing left and "- 5" leaves " 5".
const Case cases[] = {
    // bases chosen by the number's own prefix
    {"0144", Target::whole, true, 100, ""},
    {"0x65", Target::whole, true, 101, ""},
    {"0X65\n", Target::whole, true, 101, "\n"},
    {"0xfF", Target::long_whole, true, 255, ""},
    {"08", Target::whole, true, 0, "8"},
    {"09", Target::long_whole, true, 0, "9"},
    {"0", Target::whole, true, 0, ""},
    {"0145", Target::whole, true, 101, ""},
    {"010", Target::long_whole, true, 8, ""},
    {"0x10", Target::long_whole, true, 16, ""},
    {"00000000000000000000000000144", Target::whole, true, 100, ""},
    // signs
    {"+150", Target::whole, true, 150, ""},
    {"-7", Target::long_whole, true, -7, ""},
    {"-0x10", Target::long_whole, true, -16, ""},
    {"-010", Target::long_whole, true, -8, ""},
    {"+-5", Target::whole, false, 0, "-5"},
    {"- 5", Target::whole, false, 0, " 5"},
    {"-", Target::long_whole, false, 0, ""},
    // narrowing to 16 bits, wrap-around modulo 2^32
    {"40000", Target::whole, true, -25536, ""},
    {"32768", Target::whole, true, -32768, ""},
    {"65637", Target::whole, true, 101, ""},
    {"-32769", Target::whole, true, 32767, ""},
    {"65569", Target::whole, true, 33, ""},
    {"2147483648", Target::long_whole, true, -2147483647 - 1, ""},
    {"-2147483648", Target::long_whole, true, -2147483647 - 1, ""},
    {"4294967296", Target::long_whole, true, 0, ""},
    {"4294967297", Target::long_whole, true, 1, ""},
    {"0x1ffffffff", Target::long_whole, true, -1, ""},
    {"99999999999999999999", Target::long_whole, true, 1661992959, ""},
    // white space, and where reading stops
    {" \t\n\r\v\f42x", Target::whole, true, 42, "x"},
    {"\n\n\n101\n", Target::whole, true, 101, "\n"},
    {"150abc", Target::whole, true, 150, "abc"},
    {"33.3", Target::whole, true, 33, ".3"},
    {"45 33\n", Target::whole, true, 45, " 33\n"},
    {"0789", Target::long_whole, true, 7, "89"},
    {"0x1g", Target::long_whole, true, 1, "g"},
    // failures: the byte that is no digit stays
    {"abc", Target::whole, false, 0, "abc"},
    {"", Target::whole, false, 0, ""},
    {" \n\t ", Target::long_whole, false, 0, ""},
    {"0x", Target::long_whole, false, 0, ""},
    {"0xg", Target::long_whole, false, 0, "g"},
    {"x12", Target::long_whole, false, 0, "x12"},
    // characters
    {"j", Target::character, true, 'j', ""},
    {"  \n nein\n", Target::character, true, 'n', "ein\n"},
    {"\xff", Target::character, true, -1, ""},
    {"", Target::character, false, 0, ""},
    {"\n\n", Target::character, false, 0, ""},
};

// Reads the case's target from a fresh InputStream over the given chunks.
struct Outcome {
    bool ok;
    // Sign-extended from the target's width, so the byte 0xff read as a character is -1 here.
    std::int32_t value;
    // Every byte still to be had after the one read, whether that read succeeded or failed.
    std::string rest;
};

// Does one read of the target on a stream of its own, then drains the stream. The defaults
// describe piped input without disturbances; a test overrides only what it is about.
Outcome read_case(const std::string& input, Target target, std::size_t chunk_size, int interrupts = 0,
                  bool terminal = false, int blocks = 0)
{
    // Declared before the objects that work on it, and so destroyed after them.
    fake::System system;
    system.interrupts_before_read = interrupts;
    system.terminal[0] = terminal;
    system.blocks_before_read = blocks;
    // Cuts the input into the pieces the reads deliver: "150\n" by 3 becomes "150" and "\n". An
    // empty input gives no piece at all, so the first read meets the end. The chunk size must not
    // be 0, or the loop would never advance.
    for (std::size_t i = 0; i < input.size(); i += chunk_size)
        system.chunks.push_back(input.substr(i, chunk_size));
    fake::Installed installed(system);
    const auto own = std::make_unique<fake::OwnInput>();
    pcdialoge::InputStream& in = own->stream;
    Outcome outcome = {false, 0, ""};
    if (target == Target::character) {
        unsigned char c = 0;
        outcome.ok = in.read_character(c);
        // The cast to a signed byte makes the codes 128 to 255 negative, as the tables expect
        // them.
        outcome.value = static_cast<std::int8_t>(c);
    } else {
        std::uint32_t v = 0;
        outcome.ok = in.read_number(v);
        // Two steps for whole: the unsigned cast keeps the low 16 bits, the signed one reads them
        // as a number. 65637 is 65536 + 101 and gives 101; 32768 gives -32768.
        outcome.value = target == Target::whole ? static_cast<std::int16_t>(static_cast<std::uint16_t>(v))
                                                : static_cast<std::int32_t>(v);
    }
    // Only a negative result ends the loop, so a NUL byte is collected like any other.
    for (int c = in.get_byte(); c >= 0; c = in.get_byte())
        outcome.rest += static_cast<char>(c);
    return outcome;
}

// The result must not depend on where one read ends and the next begins, so each case runs in
// several splits.
TEST(NumberReader, FollowsTheRulesHoweverTheInputIsSplit)
{
    for (const Case& c : cases) {
        const std::string input = c.input;
        // Pieces of 1 to 3 bytes put a border inside signs, prefixes and digits; 1 << 20 is longer
        // than any case and delivers it in one piece.
        for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{1} << 20}) {
            SCOPED_TRACE(testing::Message() << "input \"" << input << "\", reads of " << chunk);
            const Outcome got = read_case(input, c.target, chunk);
            EXPECT_EQ(got.ok, c.ok);
            if (c.ok) {
                EXPECT_EQ(got.value, c.value);
            }
            EXPECT_EQ(got.rest, c.rest);
        }
    }
}

TEST(NumberReader, NulAndHighBytesAreJustCharacters)
{
    // The literal is in two parts because "\012" would be one octal escape, a line feed. The
    // length 3 keeps the NUL, at which a plain C string would end.
    const Outcome nul = read_case(std::string("\0" "12", 3), Target::whole, 1);
    EXPECT_FALSE(nul.ok);
    EXPECT_EQ(nul.rest, std::string("\0" "12", 3));
    // NUL is not white space, so it is a character of value 0; ok is what tells it from the end of
    // input.
    const Outcome character = read_case(std::string("\0", 1), Target::character, 1);
    EXPECT_TRUE(character.ok);
    EXPECT_EQ(character.value, 0);
    // Reads of 2 put the NUL first in the second piece, so the number ends exactly at the border.
    const Outcome stops = read_case(std::string("12\0" "3", 4), Target::long_whole, 2);
    EXPECT_EQ(stops.value, 12);
    EXPECT_EQ(stops.rest, std::string("\0" "3", 2));
}

TEST(NumberReader, ANumberLongerThanTheBufferIsReadWhole)
{
    // More than four buffers of digits, value taken modulo 2^32 all along.
    const std::string sevens(300000, '7');
    const Outcome got = read_case(sevens + "\n", Target::long_whole, 1 << 20);
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(got.rest, "\n");
    // The first 0 makes it octal, and the zeros after it add nothing however many there are: 144
    // in octal is 100.
    const Outcome zeros = read_case(std::string(300000, '0') + "144 x", Target::whole, 4096);
    EXPECT_EQ(zeros.value, 100);
    EXPECT_EQ(zeros.rest, " x");
    const Outcome thousand = read_case(std::string(1000, '7'), Target::whole, 7);
    EXPECT_EQ(thousand.value, 7281); // 777...7 (1000 digits) mod 2^16, as signed
    // Nine times this number is 7 * (10^1000 - 1), and 2^32 divides 10^1000, so the remainder r
    // satisfies 9 * r = -7 modulo 2^32. Indeed 9 * 1908874353 = 4 * 2^32 - 7, just as 9 * 7281 =
    // 2^16 - 7 above.
    EXPECT_EQ(read_case(std::string(1000, '7'), Target::long_whole, 1 << 20).value, 1908874353);
}

TEST(NumberReader, BlanksAcrossManyBuffersAreSkipped)
{
    // The sign comes after all the blanks, so it must still be recognised once the buffer has been
    // refilled.
    const Outcome got = read_case(std::string(200000, ' ') + "-5", Target::whole, 1 << 20);
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(got.value, -5);
}

TEST(NumberReader, AnInterruptedReadIsRetried)
{
    // Pieces of one byte need several reads for the number; the value 123 shows that no digit was
    // lost or taken twice around the interruptions.
    const Outcome got = read_case("123", Target::long_whole, 1, 3);
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(got.value, 123);
}

TEST(NumberReader, AReadThatWouldBlockWaitsForInput)
{
    // Standard input left non-blocking by the caller: EAGAIN is no end.
    for (Target target : {Target::long_whole, Target::character}) {
        const Outcome got = read_case("7 ", target, 1, 0, false, 4);
        EXPECT_TRUE(got.ok);
        // The same byte gives the number 7 or the character code '7', which is 55.
        EXPECT_EQ(got.value, target == Target::character ? '7' : 7);
        EXPECT_EQ(got.rest, " ");
    }
}

TEST(CharacterReader, FromATerminalATypedCharacterIsOneCodePage437Code)
{
    // There is no ok field: even malformed input yields a character here, the question mark, and
    // the read succeeds.
    struct {
        const char* input;
        bool terminal;
        std::int32_t value; // as the signed Character holds it
        const char* rest;
    } const cases[] = {
        {"\xc3\xbc\n", true, static_cast<std::int8_t>(129), "\n"},         // ü
        {" \xc3\x9f", true, static_cast<std::int8_t>(225), ""},             // ß
        {"\xe2\x82\xac\n", true, '?', "\n"},                             // € is not in the code page
        {"\xc3" "x", true, '?', "x"},                                     // cut short: the byte stays
        {"\xbc\n", true, '?', "\n"},                                      // a stray continuation byte
        {"\x80\n", true, '?', "\n"},                                      // the lowest of them, typed alone
        {"\x7f\n", true, 127, "\n"},                                      // the highest single byte, as itself
        {"\xe0\x83\xbc\n", true, '?', "\n"},                              // ü in three bytes: overlong
        {"\xf0\x80\x83\xbc\n", true, '?', "\n"},                          // ... and in four
        {"\x80", false, static_cast<std::int8_t>(0x80), ""},            // from a pipe, a byte as it is
        {"nein", true, 'n', "ein"},
        {"\xc3\xbc\n", false, static_cast<std::int8_t>(0xc3), "\xbc\n"}, // from a pipe, one byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.input)) + (c.terminal ? " at a terminal" : " piped"));
        // Reads of one byte split every character of several bytes, so the reader has to fetch the
        // rest of it before it can decide.
        for (std::size_t chunk : {std::size_t{1}, std::size_t{1} << 20}) {
            const Outcome got = read_case(c.input, Target::character, chunk, 0, c.terminal);
            EXPECT_TRUE(got.ok);
            EXPECT_EQ(got.value, c.value);
            EXPECT_EQ(got.rest, c.rest);
        }
    }
}

TEST(NumberReader, ReadsOneAfterAnotherFromOneLine)
{
    fake::System system;
    system.chunks = {"7 2\n", "ja\n"};
    fake::Installed installed(system);
    const auto own = std::make_unique<fake::OwnInput>();
    pcdialoge::InputStream& in = own->stream;
    std::uint32_t a = 0, b = 0;
    unsigned char c = 0;
    ASSERT_TRUE(in.read_number(a));
    ASSERT_TRUE(in.read_number(b));
    // The second number left the line feed unread; the character read skips it as white space and
    // goes on into the next piece.
    ASSERT_TRUE(in.read_character(c));
    EXPECT_EQ(a, 7u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(c, 'j');
    EXPECT_FALSE(in.read_number(a)); // "a" is no number
    // The failed read used up nothing, so the byte is still the next one.
    EXPECT_EQ(in.get_byte(), 'a');
}

TEST(NumberReader, AWholeNumberThroughCinKeepsTheLow16Bits)
{
    // The extraction itself narrows, not the caller.
    const std::pair<const char*, std::int16_t> cases[] = {
        {"40000\n", -25536}, {"65637\n", 101}, {"-32769\n", 32767}, {"0x7fff\n", 32767}, {"-0\n", 0}};
    for (const auto& [typed, value] : cases) {
        SCOPED_TRACE(typed);
        fake::System system;
        system.chunks = {typed};
        fake::Installed installed(system);
        // No case expects 7, so an extraction that stored nothing would show.
        std::int16_t number = 7;
        console::cin >> number;
        EXPECT_EQ(number, value);
    }
}

// ---- byte order marks ------------------------------------------------------------

std::string utf16le(const std::string& ascii)
{
    // The mark 0xff 0xfe announces the low byte first.
    std::string text = "\xff\xfe";
    // Each byte becomes one code unit with a high byte of 0: "7" gives ff fe 37 00. A UTF-8
    // sequence passed in is therefore not decoded but widened byte by byte.
    for (char c : ascii)
        text += std::string{c, '\0'};
    return text;
}

TEST(NumberReader, AByteOrderMarkAtTheStartOfRedirectedInputSaysHowToReadIt)
{
    // The stream hands UTF-16 on as UTF-8, so rest holds UTF-8 bytes: the units d83d de00 are
    // U+1F600 and come out as f0 9f 98 80. Likewise a character read of U+00FC takes only the
    // first of its two bytes, c3, and leaves bc.
    struct MarkCase {
        const char* what;
        std::string input;
        Target target;
        bool terminal;
        bool ok;
        std::int32_t value;
        std::string rest;
    } const cases[] = {
        {"UTF-8 mark skipped", "\xef\xbb\xbf" "150 x", Target::whole, false, true, 150, " x"},
        {"UTF-16LE", utf16le("150 x"), Target::whole, false, true, 150, " x"},
        {"UTF-16BE", std::string("\xfe\xff\0-\0" "7\0\n", 8), Target::long_whole, false, true, -7, "\n"},
        {"UTF-16 umlaut as its UTF-8 bytes", "\xff\xfe\xfc" + std::string(1, '\0'), Target::character, false, true,
         static_cast<std::int8_t>(0xc3), "\xbc"},
        {"UTF-16 character past the plane", std::string("\xff\xfe=\xd8\x00\xde" "7\0", 8), Target::whole, false, false,
         0, "\xf0\x9f\x98\x80" "7"},
        {"an odd byte at the end is the end", utf16le("7") + "\n", Target::whole, false, true, 7, ""},
        {"only the mark", "\xff\xfe", Target::whole, false, false, 0, ""},
        {"a mark not at the start", "1\xef\xbb\xbf", Target::whole, false, true, 1, "\xef\xbb\xbf"},
        {"the start of a mark only", "\xef\xbb", Target::whole, false, false, 0, "\xef\xbb"},
        {"a lone 0xff", "\xff" "1", Target::whole, false, false, 0, "\xff" "1"},
        {"from a terminal nothing is special", "\xef\xbb\xbf" "1", Target::whole, true, false, 0, "\xef\xbb\xbf" "1"},
    };
    for (const MarkCase& c : cases) {
        // Odd sizes cut through the mark, a code unit or a surrogate pair, which have to be put
        // together across reads.
        for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{1} << 20}) {
            SCOPED_TRACE(testing::Message() << c.what << ", reads of " << chunk);
            const Outcome got = read_case(c.input, c.target, chunk, 0, c.terminal);
            EXPECT_EQ(got.ok, c.ok);
            if (c.ok) {
                EXPECT_EQ(got.value, c.value);
            }
            EXPECT_EQ(got.rest, c.rest);
        }
    }
}

TEST(NumberReader, ALongUtf16InputIsReadWholeInTheSameBuffer)
{
    std::string digits;
    // Starting at 1 keeps the first digit from being 0, which would choose octal and end the
    // number at the first 8.
    for (int i = 1; i <= 100000; ++i)
        digits += static_cast<char>('0' + i % 10);
    // 100003 characters and the mark make 200008 bytes, and the blank and x at the very end must
    // survive the conversion.
    const Outcome got = read_case(utf16le(digits + "1 x"), Target::long_whole, 1 << 20);
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(got.rest, " x");
}

// ---- the rest of a file ------------------------------------------------------------

TEST(NumberReader, AtTheEndAFilesOffsetIsLeftAtTheFirstByteNotUsed)
{
    struct RestCase {
        const char* what;
        std::string input;
        // Counts attempts, not successes: for "12 x3" the second read skips the blank, fails at
        // the x and leaves the offset at 3.
        int numbers; // read before the end
        // Counted in bytes of the file, not in bytes handed on: a UTF-8 mark is 3 bytes and the
        // digit 1, a UTF-16 mark is 2 and the digit 2, so both give 4.
        off_t offset;
    } const cases[] = {
        {"the rest of the line", "150 rest\nmore\n", 1, 3},
        {"after two numbers", " 7\n2\nj\n", 2, 4},
        {"all of it", "5\n", 2, 2},
        {"exactly one byte left", "7x", 1, 1},
        {"at a failed read, the byte that is no number", "12 x3", 2, 3},
        {"after a UTF-8 mark", "\xef\xbb\xbf" "7 r", 1, 4},
        {"in UTF-16", utf16le("7 r\xc3\xbc"), 1, 4},
    };
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.what);
        fake::System system = fake::file_holding(c.input);
        fake::Installed installed(system);
        const auto own = std::make_unique<fake::OwnInput>();
        std::uint32_t v = 0;
        // The results are ignored because some cases fail on purpose.
        for (int i = 0; i < c.numbers; ++i)
            own->stream.read_number(v);
        // The stream may have read ahead of the numbers; this moves the file's offset back to the
        // first byte nobody used, where another reader would go on.
        own->stream.hand_back(); // as the end does
        EXPECT_EQ(system.offset, c.offset);
    }
}

TEST(NumberReader, OutputIsFlushedJustBeforeTheProgramWouldWait)
{
    fake::System system;
    // Both numbers arrive in one piece, so the second needs no read of its own.
    system.chunks = {"1 2\n"};
    fake::Installed installed(system);
    const auto own = std::make_unique<fake::OwnInput>();
    pcdialoge::InputStream& in = own->stream;
    std::uint32_t v = 0;
    console::cout << "first: ";
    // The text is still held in the output's buffer; nothing has been written to descriptor 1.
    EXPECT_EQ(system.written[1], "");
    ASSERT_TRUE(in.read_number(v));
    EXPECT_EQ(system.written[1], "first: ");
    // The second number is in the buffer already: no read, so no write.
    console::cout << "second: ";
    ASSERT_TRUE(in.read_number(v));
    EXPECT_EQ(system.written[1], "first: ");
    // The end of input is a read too.
    EXPECT_FALSE(in.read_number(v));
    // Looking for a third number uses up the line feed and then has to read again, and that read
    // brings out the text held since the second number.
    EXPECT_EQ(system.written[1], "first: second: ");
}

} // namespace
