// A terminal's modes as a program of one's own meets them: key mode for keys,
// the terminal's line mode for lines, the program's own signal handlers, and
// settings changed while the program was stopped.
#include "console/console.h"
#include "console/key_sequences.h"
#include "console/posix/terminal.h"
#include "fake_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

namespace {

termios started_with()
{
    termios settings = {};
    settings.c_lflag = ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
    settings.c_iflag = ICRNL | IXON;
    settings.c_oflag = OPOST | ONLCR;
    settings.c_cc[VERASE] = 127;
    settings.c_cc[VINTR] = 3;
    return settings;
}

bool same(const termios& one, const termios& two)
{
    return one.c_lflag == two.c_lflag && one.c_iflag == two.c_iflag && one.c_oflag == two.c_oflag &&
           std::memcmp(one.c_cc, two.c_cc, sizeof one.c_cc) == 0;
}

bool in_key_mode(const termios& settings)
{
    return (settings.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

// What cin reads next as a number of the type asked for.
template <typename Number> Number read_number()
{
    Number number = 0;
    console::cin >> number;
    return number;
}

class Modes : public testing::Test {
protected:
    Modes()
    {
        system_.terminal[0] = system_.terminal[1] = system_.terminal[2] = true;
        system_.settings = started_with();
    }
    void TearDown() override { pcdialoge::terminal::restore(); }

    fake::System system_;
    fake::Installed installed_{system_};
};

// ---- keys and lines ------------------------------------------------------------

TEST_F(Modes, ALineIsReadInTheTerminalsOwnLineModeAndTheNextKeyInKeyMode)
{
    system_.chunks = {"1", "25\n", "x"};
    EXPECT_EQ(console::getche(), '1');
    EXPECT_EQ(read_number<std::int16_t>(), 25);
    EXPECT_EQ(console::getche(), 'x');
    ASSERT_EQ(system_.settings_at_read.size(), 3u);
    EXPECT_TRUE(in_key_mode(system_.settings_at_read[0]));
    EXPECT_TRUE(same(system_.settings_at_read[1], started_with())); // echo, erase, kill, Enter
    EXPECT_TRUE(in_key_mode(system_.settings_at_read[2]));
    EXPECT_EQ(system_.written[0], "1x"); // the keys' echo; the line's is the terminal's own
}

// A report that reached the terminal while its line mode read is taken out
// of the line, which keeps a cursor key's bytes as the line mode took them.
TEST_F(Modes, AReportInALineOfTheTerminalsLineModeIsNoTextOfIt)
{
    system_.chunks = {"1", "2\x1b[M #!\x1b]11;rgb:0000/0000/0000\x07" "5\x1b[A\n"};
    console::getche();
    EXPECT_EQ(read_number<std::int16_t>(), 25);
    EXPECT_EQ(pcdialoge::input_stream.get_byte(), 0x1b);
    EXPECT_EQ(pcdialoge::input_stream.get_byte(), '[');
}

TEST_F(Modes, KeysTypedAheadOfTheLineInKeyModeStayForTheKeysAfterIt)
{
    // Typed in key mode, the line and the keys after it reach the line mode
    // in one piece: the line is cin's, the keys the next key reads'.
    system_.chunks = {"1", "25\rxy", "3\n"};
    EXPECT_EQ(console::getche(), '1');
    EXPECT_EQ(read_number<std::int16_t>(), 25);
    EXPECT_EQ(console::getche(), 'x');
    EXPECT_EQ(console::getche(), 'y');
    EXPECT_EQ(read_number<std::int16_t>(), 3);
}

// In key mode Enter is a carriage return, which the line mode hands over
// unchanged with the keys typed after it: it must end the line there as the
// line mode's own Enter does, and not take those keys into the line.
TEST_F(Modes, EnterTypedAheadInKeyModeEndsTheLineOfGetline)
{
    system_.chunks = {"n", "Bob Lee\r", "q", "Ann\n"};
    EXPECT_EQ(console::getche(), 'n');
    std::string line;
    console::getline(console::cin, line);
    EXPECT_EQ(line, "Bob Lee");
    EXPECT_EQ(console::getche(), 'q');
    console::getline(console::cin, line);
    EXPECT_EQ(line, "Ann");
}

TEST_F(Modes, EnterTypedAheadInKeyModeEndsEachOfTwoLinesAfterAWord)
{
    system_.chunks = {"n", "Bob Lee\rAnn\rq"};
    EXPECT_EQ(console::getche(), 'n');
    std::string word, line;
    console::cin >> word;
    console::getline(console::cin, line);
    EXPECT_EQ(word + "|" + line, "Bob| Lee");
    console::getline(console::cin, line);
    EXPECT_EQ(line, "Ann");
    EXPECT_EQ(console::getche(), 'q');
}

TEST_F(Modes, ALineReadBeforeAnyKeyLeavesTheTerminalAlone)
{
    system_.chunks = {"7\n"};
    EXPECT_EQ(read_number<std::int32_t>(), 7);
    EXPECT_EQ(system_.settings_changes, 0);
}

TEST_F(Modes, AKeyBegunBeforeTheLineIsCompleteAsItStands)
{
    // Escape and a second Escape: the second begins a key, which the line's
    // bytes nor the next key must continue, however soon they come.
    system_.chunks = {"\x1b\x1b", "7\n", "n"};
    system_.gap_ms = 10;
    EXPECT_EQ(console::getche(), 27);
    EXPECT_EQ(read_number<std::int16_t>(), 7);
    EXPECT_EQ(console::getche(), 27);
    EXPECT_EQ(console::getche(), 'n');
}

TEST_F(Modes, AfterATypedLineTheCursorStandsAtTheStartOfTheNextLine)
{
    // Backspace right after the line has no column to go back over.
    console::cout << "Zahl: ";
    system_.chunks = {"x", "5\n", "\x7f"};
    console::getche();
    std::int16_t number = 0;
    console::cin >> number;
    EXPECT_EQ(console::getche(), 8);
    EXPECT_EQ(system_.written[0], "x");
}

TEST_F(Modes, LeavingKeyModeForAChildGivesTheOwnSettingsUntilTheNextKey)
{
    system_.terminal[1] = false; // output to a file: held until the child runs
    system_.chunks = {"a", "b"};
    console::getche();
    console::cout << "before the child";
    console::leave_key_mode();
    EXPECT_TRUE(same(system_.settings, started_with()));
    EXPECT_EQ(system_.written[1], "before the child");
    EXPECT_EQ(console::getche(), 'b');
    EXPECT_TRUE(in_key_mode(system_.settings_at_read.back()));
}

// ---- a line typed ahead in key mode ---------------------------------------------

// Keys typed ahead in key mode and waiting when a line read begins are
// edited as if typed into the line, with the terminal's own editing keys,
// and echoed by the layer; the bytes after the line's end stay unread.
// The keys of `stty sane` beyond those of started_with().
void with_line_mode_keys(termios& settings)
{
    settings.c_cc[VWERASE] = 0x17;
    settings.c_cc[VLNEXT] = 0x16;
    settings.c_cc[VREPRINT] = 0x12;
    settings.c_cc[VQUIT] = 0x1c;
    settings.c_cc[VSUSP] = 0x1a;
    settings.c_cc[VSTOP] = 0x13;
    settings.c_cc[VSTART] = 0x11;
}

struct TypedAheadCase {
    const char* what;
    std::deque<std::string> chunks; // after the menu key "a"
    std::int32_t number;            // what cin reads
    std::string echo;               // the key's and the line's
    std::string left;               // unread at the terminal after the line
    cc_t erase = 127;               // the terminal's VERASE
};

TEST_F(Modes, KeysTypedAheadOfALineAreEditedAsTypedIntoIt)
{
    const TypedAheadCase cases[] = {
        {"erase, Enter as CR", {"a25\x7f" "1\r"}, 21, "a25\b \b1\r\n", ""},
        {"Enter as LF", {"a+12\n"}, 12, "a+12\r\n", ""},
        {"kill", {"a99\x15" "7\r"}, 7, "a99\b \b\b \b7\r\n", ""},
        {"the terminal's own erase key; DEL is text then, as in its line mode", {"a25\b1\x7f\r"}, 21,
         "a25\b \b1^?\r\n", "", '\b'},
        {"the rest typed after the burst", {"a2", "5\x7f" "3\r"}, 23, "a25\b \b3\r\n", ""},
        {"bytes after the line", {"a4\rq7\r"}, 4, "a4\r\n", "q7\r"},
        {"the word erase", {"a12\x17" "5\r"}, 5, "a12\b \b\b \b5\r\n", ""},
        {"literal next and Ctrl-C, a character", {"a1\x16\x03" "2\r"}, 1, "a1^\b^C2\r\n", ""},
        {"a cursor key, text", {"a1\x1b[A2\r"}, 1, "a1^[[A2\r\n", ""},
        {"a colour report, dropped", {"a1\x1b]11;rgb:0000/0000/0000\x07" "2\r"}, 12, "a12\r\n", ""},
        {"a mouse report, dropped", {"a1\x1b[M #!2\r"}, 12, "a12\r\n", ""},
        {"the flow control keys, dropped", {"a1\x13" "2\x11\r"}, 12, "a12\r\n", ""},
    };
    for (const TypedAheadCase& c : cases) {
        SCOPED_TRACE(c.what);
        fake::System system;
        system.terminal[0] = system.terminal[1] = true;
        system.settings = started_with();
        system.settings.c_cc[VKILL] = 0x15;
        system.settings.c_cc[VERASE] = c.erase;
        with_line_mode_keys(system.settings);
        system.chunks = c.chunks;
        fake::Installed installed(system);
        EXPECT_EQ(console::getche(), 'a');
        EXPECT_EQ(read_number<std::int32_t>(), c.number);
        EXPECT_EQ(system.written[0], c.echo);
        std::string left;
        for (const std::string& chunk : system.chunks)
            left += chunk;
        EXPECT_EQ(left, c.left);
        for (const termios& settings : system.settings_at_read)
            EXPECT_TRUE(in_key_mode(settings)); // no byte went to the line mode
        pcdialoge::terminal::restore();
    }
}

TEST_F(Modes, TheEndKeyTypedAheadOnAnEmptyLineIsTheEndOfInput)
{
    system_.settings.c_cc[VEOF] = 4;
    system_.chunks = {"a\x04q"};
    console::getche();
    EXPECT_EQ(pcdialoge::input_stream.get_byte(), -1); // cin's end of input
    EXPECT_EQ(system_.chunks.front(), "q");
}

TEST_F(Modes, TheInterruptKeyTypedAheadEndsTheProgramAsTheTerminalsOwnWould)
{
    system_.chunks = {"a12\x03" "9\r"};
    console::getche();
    std::int32_t number = 0;
    console::cin >> number;
    ASSERT_EQ(system_.group_signals.size(), 1u);
    EXPECT_EQ(system_.group_signals[0], std::make_pair(pid_t{0}, SIGINT)); // the whole group's, as at the terminal
    ASSERT_FALSE(system_.default_actions.empty());
    EXPECT_EQ(system_.default_actions[0].sig, SIGINT); // the shell's status 130
    EXPECT_TRUE(same(system_.default_actions[0].settings, started_with()));
    EXPECT_EQ(system_.written[0], "a12^C9\r\n"); // the fake goes on after its death
}

// The quit and suspend keys signal the whole group, as the terminal's own
// would; the line begun is gone, as the line mode drops it, and the keys
// after the signal make the line when the program goes on (after a stop).
TEST_F(Modes, TheQuitAndSuspendKeysTypedAheadSignalAsTheTerminalsOwnWould)
{
    for (const auto& [key, sig] : {std::pair{'\x1c', SIGQUIT}, std::pair{'\x1a', SIGTSTP}}) {
        SCOPED_TRACE(strsignal(sig));
        fake::System system;
        system.terminal[0] = system.terminal[1] = true;
        system.settings = started_with();
        with_line_mode_keys(system.settings);
        system.chunks = {std::string("a12") + key + "5\r"};
        fake::Installed installed(system);
        console::getche();
        EXPECT_EQ(read_number<std::int32_t>(), 5);
        ASSERT_EQ(system.group_signals.size(), 1u);
        EXPECT_EQ(system.group_signals[0], std::make_pair(pid_t{0}, sig));
        EXPECT_EQ(system.written[0], std::string("a12^") + static_cast<char>(key ^ 0x40) + "5\r\n");
        pcdialoge::terminal::restore();
    }
}

// Without ISIG the signal keys, and without IEXTEN the word erase and
// literal next, are text, as they are to the terminal's line mode then.
TEST_F(Modes, KeysTheTerminalHasSwitchedOffAreText)
{
    with_line_mode_keys(system_.settings);
    system_.settings.c_lflag &= ~static_cast<tcflag_t>(ISIG | IEXTEN);
    system_.chunks = {"a1\x03\x17\x16\r"};
    console::getche();
    EXPECT_EQ(read_number<std::int32_t>(), 1);
    EXPECT_TRUE(system_.group_signals.empty());
    EXPECT_EQ(system_.written[0], "a1^C^W^V\r\n");
}

// A report typed ahead whose bytes come slowly, but each within the second
// that a report waits for its next byte, is still dropped whole.
TEST_F(Modes, AReportInALineTypedAheadIsDroppedWholeHoweverSlowlyItComes)
{
    system_.chunks = {"a1\x1b]11;rgb:0000", "/0000/0000\x07", "2\r"};
    system_.gap_ms = pcdialoge::report_timeout_ms / 2;
    console::getche();
    EXPECT_EQ(read_number<std::int32_t>(), 12);
    EXPECT_EQ(system_.written[0], "a12\r\n");
}

// ---- the program's own signal handlers --------------------------------------------

struct Seen {
    int calls = 0;
    int sig = 0;
    bool with_info = false;
    termios settings = {};
};
Seen seen;

void plain_handler(int sig)
{
    ++seen.calls;
    seen.sig = sig;
    seen.settings = fake::current->settings;
}

void info_handler(int sig, siginfo_t* info, void*)
{
    plain_handler(sig);
    seen.with_info = info != nullptr && info->si_signo == sig;
}

// Gives the program its own plain handler of sig, with the flags, before the
// layer's first look; nothing seen yet.
void handle_own(fake::System& system, int sig, int flags = 0)
{
    system.actions[sig].sa_handler = plain_handler;
    system.actions[sig].sa_flags = flags;
    seen = {};
}

TEST_F(Modes, AProgramsOwnHandlerRunsWithTheOwnSettingsAndTheKeyReadGoesOnInKeyMode)
{
    for (const int sig : {SIGALRM, SIGUSR1, SIGTERM, SIGINT, SIGHUP}) {
        for (const bool info : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(sig)) + (info ? ", SA_SIGINFO" : ""));
            fake::System system;
            system.terminal[0] = system.terminal[1] = true;
            system.settings = started_with();
            fake::Installed installed(system);
            if (info) {
                system.actions[sig].sa_sigaction = info_handler;
                system.actions[sig].sa_flags = SA_SIGINFO;
            } else {
                system.actions[sig].sa_handler = plain_handler;
            }
            seen = {};
            system.chunks = {"a", "b"};
            console::getche();
            system.raise_at_read = sig; // while the next key read waits
            EXPECT_EQ(console::getche(), 'b');
            EXPECT_EQ(seen.calls, 1);
            EXPECT_EQ(seen.sig, sig);
            EXPECT_EQ(seen.with_info, info);
            EXPECT_TRUE(same(seen.settings, started_with()));
            EXPECT_TRUE(in_key_mode(system.settings_at_read.back())); // on without Enter
            EXPECT_TRUE(system.default_actions.empty());              // the program went on
            pcdialoge::terminal::restore();
        }
    }
}

TEST_F(Modes, AfterTheProgramsInterruptHandlerALineTypedAheadBeginsAnew)
{
    handle_own(system_, SIGINT);
    system_.chunks = {"a12\x03\t9\r"};
    console::getche();
    std::int32_t number = 0;
    console::cin >> number;
    EXPECT_EQ(system_.written[0], "a12^C   9\r\n"); // the new line's tab stops count from the screen's left
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(same(seen.settings, started_with()));
    EXPECT_EQ(number, 9);
    EXPECT_TRUE(system_.default_actions.empty());
    EXPECT_TRUE(in_key_mode(system_.settings_at_read.back()));
}

TEST_F(Modes, AfterAHandlerOutsideAKeyReadKeyModeWaitsForTheNextKey)
{
    handle_own(system_, SIGUSR1);
    system_.chunks = {"a", "b"};
    console::getche();
    fake::raise(SIGUSR1);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_TRUE(same(system_.settings, started_with()));
    EXPECT_EQ(console::getche(), 'b');
    EXPECT_TRUE(in_key_mode(system_.settings_at_read.back()));
}

TEST_F(Modes, AHandlerThatRunsOnceLeavesTheSignalsDefaultWithTheRestore)
{
    handle_own(system_, SIGTERM, SA_RESETHAND);
    system_.chunks = {"a", "b"};
    console::getche();
    fake::raise(SIGTERM);
    EXPECT_EQ(seen.calls, 1);
    console::getche();
    fake::raise(SIGTERM);
    EXPECT_EQ(seen.calls, 1);
    ASSERT_EQ(system_.default_actions.size(), 1u);
    EXPECT_EQ(system_.default_actions[0].sig, SIGTERM);
    EXPECT_TRUE(same(system_.default_actions[0].settings, started_with()));
}

TEST_F(Modes, TheProgramsHandlerKeepsItsMaskAndFlags)
{
    handle_own(system_, SIGALRM, SA_RESTART);
    sigaddset(&system_.actions[SIGALRM].sa_mask, SIGUSR2);
    system_.chunks = {"a"};
    console::getche();
    const struct sigaction& now = system_.actions[SIGALRM];
    EXPECT_TRUE(now.sa_flags & SA_RESTART);
    EXPECT_TRUE(sigismember(&now.sa_mask, SIGUSR2));
}

// ---- a stop, a change of settings, a continue ----------------------------------------

TEST_F(Modes, SettingsChangedWhileStoppedAreKeyModesAndTheEndsFromTheContinueOn)
{
    termios changed = started_with();
    changed.c_cc[VINTR] = 1; // stty intr ^A, in a shell that leaves it so
    changed.c_lflag &= ~static_cast<tcflag_t>(ECHOK);
    system_.set_while_stopped = &changed;
    system_.chunks = {"a"};
    console::getche();
    fake::raise(SIGTSTP); // gives the terminal back, stops, and goes on
    EXPECT_TRUE(in_key_mode(system_.settings));
    EXPECT_EQ(system_.settings.c_cc[VINTR], 1);
    pcdialoge::terminal::restore();
    EXPECT_TRUE(same(system_.settings, changed));
}

TEST_F(Modes, KeyModeLeftOnByAStopItCouldNotCatchIsNotTakenAsTheTerminalsOwn)
{
    system_.chunks = {"a"};
    console::getche();
    fake::raise(SIGCONT); // SIGSTOP, and a shell that put nothing back
    EXPECT_TRUE(in_key_mode(system_.settings));
    pcdialoge::terminal::restore();
    EXPECT_TRUE(same(system_.settings, started_with()));
}

TEST_F(Modes, AContinueDuringALineReadLeavesTheLineMode)
{
    system_.chunks = {"a", "5\n"};
    console::getche();
    system_.raise_at_read = SIGCONT;
    std::int16_t number = 0;
    console::cin >> number;
    EXPECT_TRUE(same(system_.settings_at_read.back(), started_with()));
}

} // namespace
