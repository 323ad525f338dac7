// getche at a terminal: key mode, decoding with pauses, the echo beside cout.
#include "console/console.h"
#include "console/terminal.h"
#include "fake_system.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GetcheAtATerminal : public testing::Test {
protected:
    void SetUp() override
    {
        system_.terminal[0] = system_.terminal[1] = true;
        system_.settings.c_lflag = ICANON | ECHO | ECHOE | ISIG | IEXTEN;
        system_.settings.c_iflag = ICRNL | IXON;
        system_.settings.c_oflag = OPOST | ONLCR;
        system_.settings.c_cc[VERASE] = 127;
        system_.settings.c_cc[VMIN] = 0;
    }
    void TearDown() override { console::terminal::restore(); }

    int key() { return console::getche(); }

    fake::System system_;
    fake::Installed installed_{system_};
};

TEST_F(GetcheAtATerminal, EntersKeyModeAndRestoresTheSettingsExactly)
{
    const termios before = system_.settings;
    system_.chunks = {"n"};
    EXPECT_EQ(key(), 'n');
    const termios& mode = system_.settings;
    EXPECT_EQ(mode.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(mode.c_iflag & (ICRNL | IXON), 0u);
    EXPECT_EQ(mode.c_oflag, before.c_oflag); // output processing stays
    EXPECT_EQ(mode.c_cc[VMIN], 1);
    console::terminal::restore();
    console::terminal::restore();
    EXPECT_EQ(system_.settings.c_lflag, before.c_lflag);
    EXPECT_EQ(system_.settings.c_iflag, before.c_iflag);
    EXPECT_EQ(system_.settings.c_cc[VMIN], 0);
    EXPECT_EQ(system_.largest_read, 1u); // keys typed ahead stay in the terminal
}

TEST_F(GetcheAtATerminal, ACursorKeyIsZeroThenItsScanCodeEchoedAsGlyphs)
{
    system_.chunks = {"\x1b[A" "x"};
    console::cout << "w): ";
    EXPECT_EQ(key(), 0);
    EXPECT_EQ(key(), 72);
    EXPECT_EQ(key(), 'x');
    EXPECT_EQ(system_.written[1], "w): ");
    EXPECT_EQ(system_.written[0], " Hx"); // the echo goes to the terminal itself
}

TEST_F(GetcheAtATerminal, EscapeAloneWaitsForThePause)
{
    system_.chunks = {"\x1b", "\x1b", "[B"};
    EXPECT_EQ(key(), 27);
    EXPECT_EQ(key(), 27);
    EXPECT_EQ(key(), '[');
    EXPECT_EQ(key(), 'B');
}

TEST_F(GetcheAtATerminal, TheEraseKeyIsBackspaceThatStopsAtTheFirstColumn)
{
    console::cout << "ab\n";
    system_.chunks = {"x\x7f\x7f\x7f"};
    EXPECT_EQ(key(), 'x');
    EXPECT_EQ(key(), 8);
    EXPECT_EQ(key(), 8);
    EXPECT_EQ(system_.written[0], "x\b");
    EXPECT_EQ(console::StreamAccess::column(console::cout), 0u);
}

TEST_F(GetcheAtATerminal, EnterAndUmlautsAndControlKeys)
{
    system_.chunks = {"\r\xc3\xbc\x03\n"};
    console::cout << "abc";
    EXPECT_EQ(key(), 13);
    EXPECT_EQ(key(), 129);
    EXPECT_EQ(key(), 3);
    EXPECT_EQ(key(), 10);
    EXPECT_EQ(system_.written[0], "\r\xc3\xbc\xe2\x99\xa5\x1b" "D");
}

TEST_F(GetcheAtATerminal, TheEndOfInputEndsTheProgramWithStatusOne)
{
    EXPECT_EXIT(key(), testing::ExitedWithCode(1), "");
}

TEST_F(GetcheAtATerminal, AKeyCutByTheEndIsCompletedFirst)
{
    system_.chunks = {"\x1b["};
    EXPECT_EQ(key(), 0);
    EXPECT_EQ(key(), 0);
    EXPECT_EXIT(key(), testing::ExitedWithCode(1), "");
}

} // namespace
