// The ends a program cannot finish itself, with its input a file and its
// output no terminal: a fatal signal writes out what cout holds, hands back
// the rest of the file and dies by the same signal; a handler of the
// program's own finds the same, and the program goes on unharmed when it
// returns.
#include "console/console.h"
#include "console/output_stream.h"
#include "fake_system.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

std::int16_t read_whole()
{
    std::int16_t number = 0;
    console::cin >> number;
    return number;
}

std::vector<int> defaults_taken(const fake::System& system)
{
    std::vector<int> taken;
    for (const fake::DefaultAction& action : system.default_actions)
        taken.push_back(action.sig);
    return taken;
}

TEST(AbruptEnd, AFatalSignalWritesOutWhatIsHeldHandsBackTheFileAndDiesByIt)
{
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGSEGV, SIGFPE, SIGABRT, SIGPIPE, SIGRTMIN}) {
        SCOPED_TRACE(sig);
        fake::System system = fake::file_holding("5\nweiter\n");
        fake::Installed installed(system);
        EXPECT_EQ(read_whole(), 5);
        console::cout << "gelesen\n"; // held: no terminal
        EXPECT_EQ(system.written[1], "");
        fake::raise(sig);
        EXPECT_EQ(system.written[1], "gelesen\r\n");
        EXPECT_EQ(system.offset, 1); // the line feed after the 5 is the next reader's
        EXPECT_EQ(defaults_taken(system), std::vector<int>{sig});
    }
}

TEST(AbruptEnd, AnIgnoredSignalStaysIgnored)
{
    fake::System system = fake::file_holding("5\n");
    system.actions[SIGHUP].sa_handler = SIG_IGN; // nohup
    fake::Installed installed(system);
    read_whole();
    console::cout << "gelesen";
    fake::raise(SIGHUP);
    EXPECT_EQ(system.written[1], "");
    EXPECT_TRUE(system.default_actions.empty());
}

TEST(AbruptEnd, ASignalWithinTheLayersOwnWriteWritesNothingTwice)
{
    // Bytes of an interrupted write may be out already: none is written again.
    fake::System system = fake::file_holding("5\n");
    fake::Installed installed(system);
    console::cout << "Zahl: ";
    system.raise_at_write = SIGTERM; // in the flush before the read
    read_whole();
    EXPECT_EQ(system.written[1], "Zahl: ");
    EXPECT_EQ(defaults_taken(system), std::vector<int>{SIGTERM});
}

struct AtTheHandler {
    int calls = 0;
    std::string written;
    off_t offset = 0;
} at_the_handler;

void seen_by_the_handler(int)
{
    ++at_the_handler.calls;
    at_the_handler.written = fake::current->written[1];
    at_the_handler.offset = fake::current->offset;
}

TEST(AbruptEnd, AHandlerOfTheProgramsOwnFindsItWrittenOutAndHandedBackAndTheProgramGoesOnUnharmed)
{
    fake::System system = fake::file_holding("5\n7\nweiter\n");
    system.actions[SIGUSR1].sa_handler = seen_by_the_handler;
    at_the_handler = {};
    fake::Installed installed(system);
    read_whole();
    console::cout << "gelesen\n";
    fake::raise(SIGUSR1);
    EXPECT_EQ(at_the_handler.calls, 1);
    EXPECT_EQ(at_the_handler.written, "gelesen\r\n");
    EXPECT_EQ(at_the_handler.offset, 1);
    EXPECT_EQ(system.offset, 11); // taken up again when the handler returned
    console::cout << "dann " << read_whole() << "\n";
    pcdialoge::output_stream.flush();
    EXPECT_EQ(system.written[1], "gelesen\r\ndann 7\r\n");
    EXPECT_TRUE(system.default_actions.empty());
}

} // namespace
