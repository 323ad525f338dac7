// getche from a pipe or file: every byte one key, echoed into the output.
#include "console/console.h"
#include "console/output_stream.h"
#include "fake_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// ---- keys after a line that cin read --------------------------------------------

// Reads in turn as `reads` says (n: a number, k: a key) and gives what each read got.
std::vector<int> read_in_turn(const std::string& reads)
{
    std::vector<int> got;
    for (char read : reads) {
        if (read == 'k') {
            got.push_back(console::getche());
        } else {
            std::int16_t number = 0;
            console::cin >> number;
            got.push_back(number);
        }
    }
    return got;
}

// What a program of the usual shape reads: a number, keys, then more numbers.
struct Mixed {
    const char* what;
    std::vector<std::string> chunks;
    std::string reads; // n: a number, k: a key
    std::vector<int> got;
};

TEST_F(GetcheFromAStream, AfterANumberTheRestOfItsLineStaysForCinAndKeysComeFromTheNextLine)
{
    const Mixed cases[] = {
        {"a blank after the number", {"25 \nx"}, "nk", {25, 'x'}},
        {"the line's rest for the next number", {"1 2\nxy\n3\n"}, "nkkn", {1, 'x', 'y', 2}},
        {"then the next line's numbers", {"1 2\nx3\n"}, "nknn", {1, 'x', 2, 3}},
        {"a line end in the next read", {"5", "\nk"}, "nk", {5, 'k'}},
        {"a key in the next read", {"5\n", "k"}, "nk", {5, 'k'}},
        {"the rest split over reads", {"5 6", " 7", "\nab"}, "nkkn", {5, 'a', 'b', 6}},
        {"keys before any number are bytes as ever", {"ab7\n"}, "kkn", {'a', 'b', 7}},
    };
    for (const Mixed& c : cases) {
        SCOPED_TRACE(c.what);
        fake::System system;
        system.chunks = {c.chunks.begin(), c.chunks.end()};
        fake::Installed installed(system);
        EXPECT_EQ(read_in_turn(c.reads), c.got);
    }
}

TEST_F(GetcheFromAStream, ALineLongerThanTheBufferGoesWholeAndTheKeyIsTheNextLines)
{
    system_.chunks = {"5 " + std::string(pcdialoge::InputStream::capacity + 100, 'x') + "\nk"};
    std::int16_t number = 0;
    console::cin >> number;
    EXPECT_EQ(console::getche(), 'k');
}

TEST_F(GetcheFromAStream, NoLineAfterTheNumberIsTheEndOfInput)
{
    system_.chunks = {"5 6\n"};
    std::int16_t number = 0;
    console::cin >> number;
    EXPECT_EXIT(console::getche(), testing::ExitedWithCode(1), "");
}

// At the end a file is left at the first byte the reads did not use.
struct HandedBack {
    const char* what;
    std::string input;
    std::string reads; // n: a number, k: a key
    std::vector<int> got;
    off_t offset;
};

TEST_F(GetcheFromAStream, AFileIsHandedBackAtTheFirstByteNotUsed)
{
    const HandedBack cases[] = {
        // The rest of the held line counts as used once keys came from behind it.
        {"after the keys taken", "5 6\nab\ncd", "nk", {5, 'a'}, 5}, // at "b\ncd"
        // A key, then a line typed after it, as at a terminal: the first byte
        // not used is the line feed after 6.
        {"in order once cin has passed the held line", "5\na6\n7 rest", "nkn", {5, 'a', 6}, 4},
    };
    for (const HandedBack& c : cases) {
        SCOPED_TRACE(c.what);
        fake::System system = fake::file_holding(c.input);
        fake::Installed installed(system);
        EXPECT_EQ(read_in_turn(c.reads), c.got);
        pcdialoge::input_stream.hand_back();
        EXPECT_EQ(system.offset, c.offset);
    }
}

} // namespace
