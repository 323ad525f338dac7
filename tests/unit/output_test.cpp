// Output: texts with CR LF, numbers in full, and when the bytes go out.
#include "console/console.h"
#include "console/output_stream.h"
#include "fake_system.h"

#include <gtest/gtest.h>

#include <string>

namespace {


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

    fake::System system_;
    fake::Installed installed_{system_};
};

TEST_F(OutputTest, TextsGoOutAsTheyStandWithEachLineFeedAsCrLf)
{
    auto& out = stream(false);
    out << "\nDrücken Sie: " << "a\n\nb" << "" << "zulässig!\n";
    pcdialoge::output_stream.flush();
    EXPECT_EQ(written(), "\r\nDr\xc3\xbc" "cken Sie: a\r\n\r\nbzul\xc3\xa4ssig!\r\n");
}

TEST_F(OutputTest, NumbersAreWrittenInFull)
{
    struct {
        std::int32_t long_number;
        const char* shown;
    } const longs[] = {{0, "0"}, {7, "7"}, {-1, "-1"}, {100, "100"}, {2147483647, "2147483647"},
                       {-2147483647 - 1, "-2147483648"}, {-3, "-3"}, {1000000000, "1000000000"}};
    for (const auto& c : longs) {
        auto& out = stream(false);
        out << c.long_number;
        pcdialoge::output_stream.flush();
        EXPECT_EQ(written(), c.shown);
        system_.written[1].clear();
    }
    struct {
        std::int16_t whole;
        const char* shown;
    } const wholes[] = {{0, "0"}, {10, "10"}, {-1, "-1"}, {32767, "32767"}, {-32768, "-32768"}};
    for (const auto& c : wholes) {
        auto& out = stream(false);
        out << c.whole;
        pcdialoge::output_stream.flush();
        EXPECT_EQ(written(), c.shown);
        system_.written[1].clear();
    }
}

TEST_F(OutputTest, AStreamIsHeldUntilFlushedOrFullOrEnded)
{
    auto& out = stream(false);
    out << "Ihre Position ist " << std::int16_t{10} << ", " << std::int16_t{10};
    EXPECT_EQ(system_.write_calls[1], 0u);
    pcdialoge::output_stream.flush();
    EXPECT_EQ(system_.write_calls[1], 1u);

    const std::string line(1000, 'x');
    for (int i = 0; i < 100; ++i)
        out << line.c_str();
    EXPECT_EQ(system_.write_calls[1], 2u); // one full buffer went out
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
    EXPECT_EQ(system_.write_calls[1], 2u);
}

TEST_F(OutputTest, ARefusedWriteIsDroppedAndTheStreamGoesOn)
{
    auto& out = stream(false);
    system_.write_error = ENOSPC;
    out << "lost";
    pcdialoge::output_stream.flush();
    EXPECT_EQ(system_.write_calls[1], 1u);
    system_.write_error = 0;
    out << "kept";
    pcdialoge::output_stream.flush();
    EXPECT_EQ(written(), "kept");
}

TEST_F(OutputTest, TheColumnFollowsWhatWasWritten)
{
    auto& out = stream(false);
    EXPECT_EQ(pcdialoge::output_stream.column(), 0u);
    out << "Dr\xc3\xbc" "cken: ";
    EXPECT_EQ(pcdialoge::output_stream.column(), 9u); // ü is one column
    out << std::int32_t{-123};
    EXPECT_EQ(pcdialoge::output_stream.column(), 13u);
    out << "x\nab";
    EXPECT_EQ(pcdialoge::output_stream.column(), 2u);
    out << "abc\r";
    EXPECT_EQ(pcdialoge::output_stream.column(), 0u);
}

TEST_F(OutputTest, AWriteThatTakesAPartIsFollowedByTheRest)
{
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
    out << "a\x07\x7f" "b";
    EXPECT_EQ(pcdialoge::output_stream.column(), 2u);
    const std::string line(pcdialoge::OutputStream::capacity + 10, 'x');
    out << line.c_str();
    EXPECT_EQ(pcdialoge::output_stream.column(), 2u + line.size());
}

} // namespace
