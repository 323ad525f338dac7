// Characters, words and lines through cin: where each ends, what stays for
// the next read, and the end of the input.
#include "console/console.h"
#include "console/output_stream.h"
#include "fake_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads words, characters, lines and single keys through cin from a fake system whose chunks stand
// for the separate reads the program gets. A test queues bytes with given, extracts them with cin,
// getline or getche, and may drain what is left with rest. The input stream is shared by the whole
// process, so a test with several cases calls fresh_start and clears the chunks between them, or
// the leftovers of one case would begin the next.
class TextInput : public testing::Test {
protected:
    // The input in reads of the given size.
    void given(const std::string& input, std::size_t chunk = std::size_t{1} << 20)
    {
        // Appends to whatever is queued already. Seven bytes in reads of 3 become chunks of 3, 3
        // and 1; empty input queues nothing, and a chunk of 0 would never end the loop.
        for (std::size_t i = 0; i < input.size(); i += chunk)
            system_.chunks.push_back(input.substr(i, chunk));
    }
    std::string rest()
    {
        std::string all;
        // The value stays an int until the end has been ruled out: where char is signed, a byte
        // such as 0xbc narrowed first would be negative and stop the loop early.
        for (int c = pcdialoge::input_stream.get_byte(); c >= 0; c = pcdialoge::input_stream.get_byte())
            all += static_cast<char>(c);
        return all;
    }

    fake::System system_;
    // Declared after system_, which it refers to, so it is destroyed first, while system_ still
    // exists.
    fake::Installed installed_{system_};
};

TEST_F(TextInput, EveryCharacterTypeReadsACharacter)
{
    // A different white space stands before each character and has to be skipped. 0xff is in the
    // middle because as a signed char it is -1, easily mistaken for the end of the input.
    given(" j\n\xff\tn");
    char c = 0;
    unsigned char u = 0;
    signed char s = 0;
    console::cin >> c >> u >> s;
    EXPECT_EQ(c, 'j');
    EXPECT_EQ(u, 0xff);
    EXPECT_EQ(s, 'n');
}

TEST_F(TextInput, AWordEndsAtWhiteSpaceWhichStays)
{
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 20}) {
        SCOPED_TRACE(chunk);
        pcdialoge::fresh_start();
        system_.chunks.clear();
        // Reads of 3 bytes cut the ü: the fifth read is a space, M and 0xc3, the sixth begins with
        // 0xbc.
        given(" \n\tAnna-Lena M\xc3\xbcller\n", chunk);
        // The old content must be replaced, not added to.
        std::string first = "old";
        std::string second;
        console::cin >> first >> second;
        EXPECT_EQ(first, "Anna-Lena");
        EXPECT_EQ(second, "M\xc3\xbcller");
        EXPECT_EQ(rest(), "\n");
    }
}

TEST_F(TextInput, ALineIsTheRestOfTheCurrentLineWithoutItsEnd)
{
    struct {
        const char* what;
        std::string input;
        std::vector<std::string> lines;
        const char* rest;
    } const cases[] = {
        {"two lines", "Anna Maria\n  Otto \n", {"Anna Maria", "  Otto "}, ""},
        {"an empty line", "\nx\n", {"", "x"}, ""},
        {"CR LF", "Anna\r\nOtto\r\n", {"Anna", "Otto"}, ""},
        {"a carriage return within the line stays", "a\rb\n", {"a\rb"}, ""},
        {"the last line without its end", "Anna\nOtto", {"Anna", "Otto"}, ""},
        {"only what the line holds", "Anna\nOtto\n", {"Anna"}, "Otto\n"},
        {"a line longer than the buffer", std::string(100000, 'x') + "\ny", {std::string(100000, 'x')}, "y"},
    };
    for (const auto& c : cases) {
        // With reads of 1 or 5 the CR LF case gets the CR at the end of one read and its LF in the
        // next, so the CR can be judged only once the following byte is there.
        for (std::size_t chunk : {std::size_t{1}, std::size_t{5}, std::size_t{1} << 20}) {
            SCOPED_TRACE(testing::Message() << c.what << ", reads of " << chunk);
            pcdialoge::fresh_start();
            system_.chunks.clear();
            given(c.input, chunk);
            for (const std::string& expected : c.lines) {
                std::string line = "old";
                console::getline(console::cin, line);
                EXPECT_EQ(line, expected);
            }
            EXPECT_EQ(rest(), c.rest);
        }
    }
}

TEST_F(TextInput, ALineAfterANumberIsTheRestOfTheNumbersLine)
{
    given("42 Jahre\n7\nAnna\n");
    std::int16_t age = 0;
    std::int32_t count = 0;
    std::string line;
    console::cin >> age;
    // The number ends at the space after 42, which therefore begins this line.
    console::getline(console::cin, line);
    EXPECT_EQ(line, " Jahre");
    console::cin >> count;
    console::getline(console::cin, line);
    EXPECT_EQ(line, ""); // the end of the number's line
    console::getline(console::cin, line);
    EXPECT_EQ(line, "Anna");
}

TEST_F(TextInput, AKeyFromAPipeAfterAWordIsTheNextLinesAndAfterALineTheNextByte)
{
    // As at a terminal: the rest of a word's line stays for the next
    // extraction, and a line read whole leaves nothing of itself.
    given("Anna Maria\nxy\nOtto\nz");
    std::string text;
    console::cin >> text;
    EXPECT_EQ(text, "Anna");
    // The key comes from the second line although the rest of the first is still unread. The next
    // getline goes back to that rest, and the one after it gets only the y that the key left.
    EXPECT_EQ(console::getche(), 'x');
    console::getline(console::cin, text);
    EXPECT_EQ(text, " Maria");
    console::getline(console::cin, text);
    EXPECT_EQ(text, "y");
    console::getline(console::cin, text);
    EXPECT_EQ(text, "Otto");
    EXPECT_EQ(console::getche(), 'z');
}

TEST_F(TextInput, AWordOrLineAtTheEndOfTheInputEndsTheProgramWithStatusOne)
{
    std::string text;
    given("  \n ");
    EXPECT_EXIT(console::cin >> text, testing::ExitedWithCode(1), "");
    // The exit happens in a child process, so in this one the white space is still queued and has
    // to go before the next case.
    pcdialoge::fresh_start();
    system_.chunks.clear();
    given("Anna\n");
    console::getline(console::cin, text);
    // The line end after Anna does not begin another, empty line: nothing follows it, so this is
    // the end of the input.
    EXPECT_EXIT(console::getline(console::cin, text), testing::ExitedWithCode(1), "");
}

TEST_F(TextInput, APromptIsOutBeforeAWordOrLineIsWaitedFor)
{
    given("Anna\n");
    console::cout << "Wie heissen Sie? ";
    std::string name;
    console::getline(console::cin, name);
    // Nothing here flushes the output; the read itself has to do it before it waits.
    EXPECT_EQ(system_.written[1], "Wie heissen Sie? ");
    console::cout << "Und Sie? ";
    system_.chunks = {"Otto\n"};
    console::cin >> name;
    EXPECT_EQ(system_.written[1], "Wie heissen Sie? Und Sie? ");
    EXPECT_EQ(name, "Otto");
}

} // namespace
