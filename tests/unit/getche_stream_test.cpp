// getche from a pipe or file: every byte one key, echoed into the output.
#include "console/console.h"
#include "console/output_stream.h"
#include "fake_system.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GetcheFromAStream : public testing::Test {
protected:
    fake::System system_;
    fake::Installed installed_{system_};
};

TEST_F(GetcheFromAStream, EachByteIsOneKeyWithNoDecoding)
{
    system_.chunks = {std::string("\x1b[A\r\n\x7f\xc3\xbc\0", 9)};
    const int expected[] = {27, '[', 'A', 13, 10, 127, 0xc3, 0xbc, 0};
    for (int code : expected)
        EXPECT_EQ(console::getche(), code);
}

TEST_F(GetcheFromAStream, TheEchoFollowsTheOutputInTheSameStream)
{
    console::cout << "\nw): ";
    system_.chunks = {"n", "\r"};
    EXPECT_EQ(console::getche(), 'n');
    // the prompt was flushed before the wait, the echo joins the stream
    EXPECT_EQ(system_.written[1], "\r\nw): ");
    console::cout << "Beenden\n";
    EXPECT_EQ(console::getche(), 13);
    pcdialoge::output_stream.flush();
    EXPECT_EQ(system_.written[1], "\r\nw): nBeenden\r\n\r");
    EXPECT_EQ(system_.written[0], "");
}

TEST_F(GetcheFromAStream, BackspaceStopsAtTheStartOfTheLineItsKeyIsEchoedOn)
{
    // x steps off the line's start, the first 8 back onto it, the second
    // nowhere: the column follows the echo as much as the output.
    console::cout << "\n";
    system_.chunks = {"x\b\ba"};
    for (int i = 0; i < 4; ++i)
        console::getche();
    pcdialoge::output_stream.flush();
    EXPECT_EQ(system_.written[1], "\r\nx\ba");
}

TEST_F(GetcheFromAStream, KeysFromAPipeEchoAtATerminalAtOnce)
{
    // printf 'nw' | compass: output to a terminal shows each echo as it comes.
    system_.terminal[1] = true;
    system_.chunks = {"nw"};
    console::cout << "w): ";
    console::getche();
    EXPECT_EQ(system_.written[1], "w): n");
}

TEST_F(GetcheFromAStream, TheEndOfInputEndsTheProgramWithStatusOne)
{
    EXPECT_EXIT(console::getche(), testing::ExitedWithCode(1), "");
}

} // namespace
