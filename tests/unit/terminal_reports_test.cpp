// What a terminal sends of its own accord, read by getche at a terminal with
// pauses of every length in every place: no key, no byte left behind.
#include "console/console.h"
#include "console/keyboard.h"
#include "console/posix/terminal.h"
#include "fake_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Report {
    const char* kind;
    std::string bytes;
};

const Report reports[] = {
    {"focus in", "\x1b[I"},
    {"focus out", "\x1b[O"},
    {"cursor position", "\x1b[12;40R"},
    {"cursor at the top left", "\x1b[1;1R"},
    {"cursor position with the page", "\x1b[?12;40;1R"},
    {"primary device attributes", "\x1b[?64;1;2;6;9;15;18;21;22c"},
    {"secondary device attributes", "\x1b[>41;367;0c"},
    {"DEC mode report", "\x1b[?1004;2$y"},
    {"ANSI mode report", "\x1b[4;2$y"},
    {"window size in characters", "\x1b[8;24;80t"},
    {"kitty keyboard flags", "\x1b[?0u"},
    {"mouse, X10", "\x1b[M #!"},
    {"mouse, 1005", "\x1b[M \xc2\xa0\xc3\x80"},
    {"mouse, 1006", "\x1b[<0;12;7M"},
    {"mouse, 1015", "\x1b[32;10;5M"},
    {"colour, BEL", "\x1b]11;rgb:0000/0000/0000\x07"},
    {"colour, ST", "\x1b]11;rgb:0000/0000/0000\x1b\\"},
    {"title", "\x1b]lxterm\x1b\\"},
    {"DECRQSS", "\x1bP1$r0m\x1b\\"},
    {"XTVERSION", "\x1bP>|xterm(388)\x1b\\"},
    {"kitty graphics", "\x1b_Gi=1;OK\x1b\\"},
    {"PM", "\x1b^1;2\x07"},
    {"SOS", "\x1bX1;2\x07"},
    {"paste begins", "\x1b[200~"},
    {"paste ends", "\x1b[201~"},
};

// The codes getche gives until it gives x.
std::vector<int> codes_until_x()
{
    std::vector<int> codes;
    for (int code = 0; code != 'x' && codes.size() < 100;) {
        code = console::getche();
        codes.push_back(code);
    }
    return codes;
}

class TerminalReports : public testing::Test {
protected:
    void SetUp() override
    {
        system_.terminal[0] = system_.terminal[1] = true;
        system_.settings.c_lflag = ICANON | ECHO | ISIG;
        system_.settings.c_cc[VERASE] = 127;
    }
    void TearDown() override { pcdialoge::terminal::restore(); }

    // What the terminal still holds for whoever reads next.
    std::string left() const
    {
        std::string all;
        for (const std::string& chunk : system_.chunks)
            all += chunk;
        return all;
    }

    fake::System system_;
    fake::Installed installed_{system_};
};

// Each report whole and split at every byte, each split a pause of 20, 60 or
// 200 ms, alone or right after a key, then the key x after a pause: the keys
// come out, the report does not. A pause of 50 ms or more right after the
// first Escape makes it Escape alone, and right after a string's introducer
// the Alt key typed, whatever follows: left out.
TEST(TerminalReportsTable, EachReportWholeAndSplitAtEveryByteIsNoKey)
{
    for (const Report& report : reports) {
        for (int gap : {20, 60, 200}) {
            for (std::size_t split = 0; split < report.bytes.size(); ++split) {
                const bool string = std::string("P]_^X").find(report.bytes[1]) != std::string::npos;
                if ((split == 1 || (split == 2 && string)) && gap >= pcdialoge::sequence_timeout_ms)
                    continue;
                for (const char* before : {"", "n"}) {
                    SCOPED_TRACE(testing::Message() << report.kind << ", split after " << split << " bytes by "
                                                    << gap << " ms, after \"" << before << "\"");
                    fake::System system;
                    system.terminal[0] = system.terminal[1] = true;
                    system.settings.c_cc[VERASE] = 127;
                    system.gap_ms = gap;
                    fake::Installed installed{system};
                    const std::string first = before + report.bytes.substr(0, split);
                    if (split == 0)
                        system.chunks = {first + report.bytes, "x"};
                    else
                        system.chunks = {first, report.bytes.substr(split), "x"};
                    std::vector<int> expected;
                    if (*before)
                        expected.push_back('n');
                    expected.push_back('x');
                    EXPECT_EQ(codes_until_x(), expected);
                    pcdialoge::terminal::restore();
                }
            }
        }
    }
}

TEST_F(TerminalReports, AStringWaitsASecondForItsNextByteAndNoLonger)
{
    system_.chunks = {"\x1b]11;rgb:00", "00/0000/0000\x07", "x"};
    system_.gap_ms = pcdialoge::report_timeout_ms - 1;
    EXPECT_EQ(codes_until_x(), (std::vector<int>{'x'}));

    system_.chunks = {"\x1b]11;rgb:00", "nx"};
    system_.gap_ms = pcdialoge::report_timeout_ms + 1;
    EXPECT_EQ(codes_until_x(), (std::vector<int>{'n', 'x'})); // past the bound, the string was none
}

// A clipboard's string of 64 KiB costs a read per buffer, not one per byte;
// the key that came in the same read is kept for the next key read, and the
// one typed after it stays at the terminal.
TEST_F(TerminalReports, ALongStringIsReadABufferAtATime)
{
    const std::string clipboard = "\x1b]52;c;" + std::string(64 * 1024, 'Q') + "\x07";
    system_.chunks = {clipboard + "x", "n"};
    EXPECT_EQ(console::getche(), 'x');
    EXPECT_LT(system_.calls, 64);
    EXPECT_EQ(left(), "n");
    EXPECT_EQ(console::getche(), 'n');
}

TEST_F(TerminalReports, AnEscapeInAStringIsItsEndOrAKeyOfItsOwn)
{
    for (int gap : {20, 60, 200}) {
        SCOPED_TRACE(testing::Message() << gap << " ms after the Escape");
        system_.gap_ms = gap;
        system_.chunks = {"\x1b]11;rgb:0000/0000/0000\x1b", "\\x"}; // ST, split
        EXPECT_EQ(codes_until_x(), (std::vector<int>{'x'}));
        system_.chunks = {"\x1b]11;rgb:0000/0000/0000\x1b", "ux"}; // the string was none
        if (gap < pcdialoge::sequence_timeout_ms)
            EXPECT_EQ(codes_until_x(), (std::vector<int>{0, 22, 'x'})); // Alt-U
        else
            EXPECT_EQ(codes_until_x(), (std::vector<int>{27, 'u', 'x'}));
    }
}

TEST_F(TerminalReports, AltKeysThatBeginAStringAreKeysWhateverTheTimeToTheNext)
{
    for (int gap : {0, 20, 60, 200, pcdialoge::report_timeout_ms + 1}) {
        SCOPED_TRACE(testing::Message() << "next key after " << gap << " ms");
        system_.gap_ms = gap;
        system_.chunks = {"\x1bP", "n", "\x1b]", "n", "\x1bX", "x"};
        if (gap == 0)
            system_.chunks = {"\x1bPn\x1b]n\x1bXx"};
        EXPECT_EQ(codes_until_x(), (std::vector<int>{0, 25, 'n', 0, 0, 'n', 0, 45, 'x'}));
    }
    system_.gap_ms = pcdialoge::report_timeout_ms + 1;
    system_.chunks = {"\x1bP", "x"};
    EXPECT_EQ(codes_until_x(), (std::vector<int>{0, 25, 'x'})); // alone, after the Escape pause
    EXPECT_EQ(system_.last_poll_timeout_ms, pcdialoge::sequence_timeout_ms);
}

TEST_F(TerminalReports, TheEndDropsWhatRemainsOfAPasteAndLeavesWhatFollowsIt)
{
    system_.chunks = {"\x1b[200~abc\r", "def\x1b[20", "1~", "n"};
    system_.gap_ms = 20;
    EXPECT_EQ(console::getche(), 'a');
    pcdialoge::keyboard::drain();
    EXPECT_EQ(left(), "n"); // up to the closing marker, not a byte more
    EXPECT_EQ(system_.last_poll_timeout_ms, pcdialoge::sequence_timeout_ms);
}

TEST_F(TerminalReports, TheEndDropsWhatRemainsOfASequenceBegun)
{
    system_.chunks = {"\x1b[1\x1b[1;5", "A"};
    system_.gap_ms = 20;
    EXPECT_EQ(console::getche(), 0);
    pcdialoge::keyboard::drain();
    EXPECT_EQ(left(), "");
}

TEST_F(TerminalReports, TheEndWaitsNoLongerThanTheEscapePause)
{
    system_.chunks = {"\x1b[200~ab", "cd"};
    system_.gap_ms = pcdialoge::sequence_timeout_ms + 1;
    EXPECT_EQ(console::getche(), 'a');
    pcdialoge::keyboard::drain();
    EXPECT_EQ(left(), "cd"); // a pause: the end does not wait for the rest
}

TEST_F(TerminalReports, TheEndAfterACompleteKeyReadsNothing)
{
    system_.chunks = {"nx"};
    EXPECT_EQ(console::getche(), 'n');
    const int polls = system_.polls;
    pcdialoge::keyboard::drain();
    EXPECT_EQ(system_.polls, polls);
    EXPECT_EQ(left(), "x"); // typed ahead: the shell's
}

} // namespace
