// Output: texts with CR LF, numbers in full, and when the bytes go out.
#include "console/console.h"
#include "console/output_stream.h"
#include "fake_system.h"

#include <gtest/gtest.h>

#include <string>

namespace {


// Inserts texts, characters and numbers into console::cout over a fake system and checks the bytes
// that reach standard output, the number of writes and the column kept. A test takes a fresh
// stream from stream(), inserts into it and, where the output is not a terminal, mostly flushes
// pcdialoge::output_stream before it looks at written(). The fake system lives as long as the
// test, so its written bytes and write counts add up over several fresh streams unless a test
// clears them.
class OutputTest : public testing::Test {
protected:
    // cout afresh, to standard output, a terminal or not; what it holds is
    // pcdialoge::output_stream's.
    console::Output& stream(bool terminal)
    {
        system_.terminal[1] = terminal;
        pcdialoge::fresh_start();
        return console::cout;
    }
    std::string written() const { return system_.written[1]; }
    // What a fresh cout writes for the one insertion of a number.
    template <typename Number> std::string written_for(Number number)
    {
        // Bytes from an earlier call are still in the fake system, and without this the second
        // number of a table would be compared as "07" instead of "7".
        system_.written[1].clear();
        stream(false) << number;
        // Off a terminal the number is still held in the buffer, so written() would be empty
        // without the flush.
        pcdialoge::output_stream.flush();
        return written();
    }

    fake::System system_;
    // Declared after system_, which it refers to: members are destroyed in reverse order, so it
    // goes first.
    fake::Installed installed_{system_};
};

TEST_F(OutputTest, TextsGoOutAsTheyStandWithEachLineFeedAsCrLf)
{
    auto& out = stream(false);
    out << "\nDrücken Sie: " << "a\n\nb" << "" << "zulässig!\n";
    pcdialoge::output_stream.flush();
    // The literal is split after \xbc because a hex escape takes every hex digit that follows, and
    // the c of "cken" is one.
    EXPECT_EQ(written(), "\r\nDr\xc3\xbc" "cken Sie: a\r\n\r\nbzul\xc3\xa4ssig!\r\n");
}

TEST_F(OutputTest, NumbersAreWrittenInFull)
{
    struct {
        std::int32_t long_number;
        // The lowest value is spelled -2147483647 - 1 because 2147483648 does not fit an int. It
        // has no positive counterpart in 32 bits, so digits cannot be had by simply negating it.
        const char* shown;
    } const longs[] = {{0, "0"}, {7, "7"}, {-1, "-1"}, {100, "100"}, {2147483647, "2147483647"},
                       {-2147483647 - 1, "-2147483648"}, {-3, "-3"}, {1000000000, "1000000000"}};
    for (const auto& c : longs)
        EXPECT_EQ(written_for(c.long_number), c.shown);
    struct {
        std::int16_t whole;
        const char* shown;
    } const wholes[] = {{0, "0"}, {10, "10"}, {-1, "-1"}, {32767, "32767"}, {-32768, "-32768"}};
    for (const auto& c : wholes)
        EXPECT_EQ(written_for(c.whole), c.shown);
}

TEST_F(OutputTest, AStreamIsHeldUntilFlushedOrFullOrEnded)
{
    auto& out = stream(false);
    out << "Ihre Position ist " << std::int16_t{10} << ", " << std::int16_t{10};
    EXPECT_EQ(system_.write_calls[1], 0u);
    pcdialoge::output_stream.flush();
    EXPECT_EQ(system_.write_calls[1], 1u);

    const std::string line(1000, 'x');
    // These are 100000 bytes, and the expected single further write holds only while the buffer's
    // capacity fits into them once; a much smaller capacity would need fewer rounds.
    for (int i = 0; i < 100; ++i)
        out << line.c_str();
    EXPECT_EQ(system_.write_calls[1], 2u); // one full buffer went out
    // 18 bytes of "Ihre Position ist ", 6 of "10, 10", then one buffer; the remaining x's are
    // still held.
    EXPECT_EQ(written().size(), 18u + 6u + pcdialoge::OutputStream::capacity);
    out << "rest";
    pcdialoge::output_stream.write_at_once(); // the end writes out what is held
    EXPECT_EQ(written().substr(written().size() - 4), "rest");
}

TEST_F(OutputTest, AfterTheEndEachInsertionGoesOutAtOnce)
{
    // As from a static destructor or an atexit handler that runs after the
    // layer's end: no later flush comes.
    auto& out = stream(false);
    out << "held";
    pcdialoge::output_stream.write_at_once();
    EXPECT_EQ(written(), "held");
    // No flush follows, so both the text and the number must go out by themselves.
    out << "late " << std::int16_t{7};
    EXPECT_EQ(written(), "heldlate 7");
}

TEST_F(OutputTest, ATerminalGetsEachInsertionAtOnce)
{
    auto& out = stream(true);
    out << "\nIhre Position ist ";
    EXPECT_EQ(written(), "\r\nIhre Position ist ");
    out << std::int16_t{-5};
    EXPECT_EQ(written(), "\r\nIhre Position ist -5");
    // One write for each insertion: turning the line feed into CR LF does not split the first.
    EXPECT_EQ(system_.write_calls[1], 2u);
}

TEST_F(OutputTest, ARefusedWriteIsDroppedAndTheStreamGoesOn)
{
    auto& out = stream(false);
    system_.write_error = ENOSPC;
    out << "lost";
    pcdialoge::output_stream.flush();
    // The refused write is not tried again within the flush.
    EXPECT_EQ(system_.write_calls[1], 1u);
    system_.write_error = 0;
    out << "kept";
    pcdialoge::output_stream.flush();
    // "lost" does not come before it, so the refused bytes were discarded and not kept for the
    // next flush.
    EXPECT_EQ(written(), "kept");
}

TEST_F(OutputTest, TheColumnFollowsWhatWasWritten)
{
    auto& out = stream(false);
    EXPECT_EQ(pcdialoge::output_stream.column(), 0u);
    out << "Dr\xc3\xbc" "cken: ";
    EXPECT_EQ(pcdialoge::output_stream.column(), 9u); // ü is one column
    out << std::int32_t{-123};
    // From 9, the sign and three digits make 13.
    EXPECT_EQ(pcdialoge::output_stream.column(), 13u);
    out << "x\nab";
    EXPECT_EQ(pcdialoge::output_stream.column(), 2u);
    out << "abc\r";
    EXPECT_EQ(pcdialoge::output_stream.column(), 0u);
}

TEST_F(OutputTest, ATabMovesTheColumnToTheNextMultipleOfEight)
{
    const struct {
        const char* text;
        // A tab moves at least one column: after "ab" it goes from 2 to 8, but after "12345678"
        // from 8 to 16.
        unsigned column;
    } cases[] = {
        {"\t", 8}, {"\t:", 9}, {"ab\tc:", 10}, {"1234567\t", 8}, {"12345678\t", 16}, {"\t\t", 16},
        {"\xc3\xbc\t", 8}, {"ab\r\tc", 9}, {"x\n\t\t:", 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto& out = stream(false);
        out << c.text;
        EXPECT_EQ(pcdialoge::output_stream.column(), c.column);
    }
    // Counted on from where a flush left the column, too.
    auto& out = stream(false);
    out << "abc";
    pcdialoge::output_stream.flush();
    out << "\t:";
    EXPECT_EQ(pcdialoge::output_stream.column(), 9u);
}

TEST_F(OutputTest, AWriteThatTakesAPartIsFollowedByTheRest)
{
    // At three bytes a call the 20 bytes need seven writes, so one flush has to go on until
    // nothing is left.
    system_.most_per_write = 3;
    auto& out = stream(false);
    out << "Der Quotient ist 3\n";
    pcdialoge::output_stream.flush();
    EXPECT_EQ(written(), "Der Quotient ist 3\r\n");
}

TEST_F(OutputTest, TheColumnHoldsAcrossAFlushInTheMiddleOfALine)
{
    for (const bool terminal : {false, true}) {
        SCOPED_TRACE(terminal);
        auto& out = stream(terminal);
        out << "\nDr\xc3\xbc" "cken";
        pcdialoge::output_stream.flush();
        EXPECT_EQ(pcdialoge::output_stream.column(), 7u);
        out << ": ";
        EXPECT_EQ(pcdialoge::output_stream.column(), 9u);
        pcdialoge::output_stream.flush();
        pcdialoge::output_stream.set_column(3); // after an echo the stream did not see
        out << "ab";
        EXPECT_EQ(pcdialoge::output_stream.column(), 5u);
    }
}

TEST_F(OutputTest, AControlByteMovesNoColumnAndATextLongerThanTheBufferIsCountedWhole)
{
    auto& out = stream(false);
    // Only a and b count. The literal is split because b would otherwise be read as part of the
    // hex escape.
    out << "a\x07\x7f" "b";
    EXPECT_EQ(pcdialoge::output_stream.column(), 2u);
    const std::string line(pcdialoge::OutputStream::capacity + 10, 'x');
    out << line.c_str();
    EXPECT_EQ(pcdialoge::output_stream.column(), 2u + line.size());
}

TEST_F(OutputTest, EveryKindOfTextIsWrittenUpToItsEndWithEachLineFeedAsCrLf)
{
    auto& out = stream(false);
    char filled[16] = "Anna\n";
    // A null pointer adds nothing to the expected text, just as the empty string_view does.
    const char* none = nullptr;
    const char* pointer = "zeigt\n";
    const std::string held = "Maria\nA";
    const std::string long_literal(300, 'x');
    // A string or string_view is written by its length, so the zero byte in "N\0N" goes out, while
    // the literal "vor\0nach" ends at its zero.
    out << filled << none << pointer << held << std::string_view() << std::string_view("b\nc", 3)
        << std::string("N\0N", 3)
        << "\n\nDr\xc3\xbc" "cken\n"
        // longer than what is unrolled
        << "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
           "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
           "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"
        << "vor\0nach";
    pcdialoge::output_stream.flush();
    EXPECT_EQ(written(), "Anna\r\nzeigt\r\nMaria\r\nAb\r\ncN" + std::string(1, '\0') +
                             "N\r\n\r\nDr\xc3\xbc" "cken\r\n" + long_literal + "\r\nvor");
}

TEST_F(OutputTest, ACharacterIsItsByteBelow128AndItsCodePage437CharacterAbove)
{
    auto& out = stream(false);
    // The sign of the type must not matter: -124 is the byte 256 - 124 = 132, or 0x84, which is ä.
    out << 'x' << '\n' << '\t' << static_cast<char>(0x81) << static_cast<unsigned char>(0x94)
        << static_cast<signed char>(-124) << static_cast<std::int8_t>('j') << static_cast<unsigned char>(0xdb);
    pcdialoge::output_stream.flush();
    EXPECT_EQ(written(), "x\r\n\t\xc3\xbc\xc3\xb6\xc3\xa4j\xe2\x96\x88"); // ü ö ä j █
}

TEST_F(OutputTest, AnInsertionThatFindsTheBufferAlmostFullGoesOnAfterItWentOut)
{
    // Each kind of insertion, begun a few bytes before the end of the buffer.
    struct {
        const char* what;
        void (*insert)(console::Output&);
        const char* shown;
    } const cases[] = {
        {"a literal", [](console::Output& out) { out << "ab\ncd\nef"; }, "ab\r\ncd\r\nef"},
        {"a number", [](console::Output& out) { out << std::int32_t{-2147483647 - 1}; }, "-2147483648"},
        {"a character", [](console::Output& out) { out << 'z' << static_cast<char>(0x81); }, "z\xc3\xbc"},
    };
    for (const auto& c : cases) {
        // The range runs past the longest text, the number's 11 bytes, so the buffer's end falls
        // at every place within each one. With room for 3, it falls between the CR and LF of the
        // literal; with room for 2, inside the two bytes of ü.
        for (std::size_t left = 0; left <= 17; ++left) {
            SCOPED_TRACE(testing::Message() << c.what << " with room for " << left);
            auto& out = stream(false);
            const std::string filler(pcdialoge::OutputStream::capacity - left, '.');
            out << filler;
            c.insert(out);
            pcdialoge::output_stream.flush();
            EXPECT_EQ(written().substr(0, filler.size()), filler);
            EXPECT_EQ(written().substr(filler.size()), c.shown);
            // The next round compares from the first byte on, so this round's output must be gone.
            system_.written[1].clear();
        }
    }
}

TEST_F(OutputTest, ATerminalGetsEveryKindOfInsertionAtOnce)
{
    auto& out = stream(true);
    out << "Name: ";
    out << std::string("Anna");
    out << '!';
    out << static_cast<unsigned char>(0x81);
    out << std::int32_t{7};
    EXPECT_EQ(written(), "Name: Anna!\xc3\xbc" "7");
    EXPECT_EQ(system_.write_calls[1], 5u);
}

} // namespace
