// getche at a terminal: key mode, decoding with pauses, the echo beside cout.
#include "console/console.h"
#include "console/output_stream.h"
#include "console/posix/terminal.h"
#include "fake_system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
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
    void TearDown() override { pcdialoge::terminal::restore(); }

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
    pcdialoge::terminal::restore();
    pcdialoge::terminal::restore();
    EXPECT_EQ(system_.settings.c_lflag, before.c_lflag);
    EXPECT_EQ(system_.settings.c_iflag, before.c_iflag);
    EXPECT_EQ(system_.settings.c_cc[VMIN], 0);
    EXPECT_EQ(system_.largest_read, 1u); // keys typed ahead stay in the terminal
}

// Output into a pipe is held, and must be out before the program waits for
// a key; a key's second code is no wait.
TEST_F(GetcheAtATerminal, OutputHeldForAPipeIsOutBeforeAKeyIsWaitedFor)
{
    system_.terminal[1] = false;
    system_.chunks = {"n", "\x1b[A"};
    console::cout << "Wohin? ";
    EXPECT_EQ(key(), 'n');
    console::cout << "Und? ";
    EXPECT_EQ(key(), 0);
    console::cout << "Weiter";
    EXPECT_EQ(key(), 72);
    // A byte a read: the cursor key's three all come after "Und? ".
    EXPECT_EQ(system_.output_at_read,
              (std::vector<std::string>{"Wohin? ", "Wohin? Und? ", "Wohin? Und? ", "Wohin? Und? "}));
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

TEST_F(GetcheAtATerminal, TheBytesOfASequenceMayComeAFewMillisecondsApart)
{
    // Over a slow link the bytes of one key come apart; only a real pause
    // (50 ms) tells Escape alone.
    system_.chunks = {"\x1b", "O", "A"};
    system_.gap_ms = 20;
    EXPECT_EQ(key(), 0);
    EXPECT_EQ(key(), 72);
    EXPECT_EQ(system_.last_poll_timeout_ms, pcdialoge::sequence_timeout_ms);
}

TEST_F(GetcheAtATerminal, APauseLongerThanTheWaitTellsEscapeAlone)
{
    system_.chunks = {"\x1b", "[A"};
    system_.gap_ms = 80;
    EXPECT_EQ(key(), 27);
    EXPECT_EQ(key(), '[');
    EXPECT_EQ(key(), 'A');
}

TEST_F(GetcheAtATerminal, KeysTypedBeforeTheFirstReadAreKept)
{
    // Typed while the program started: the switch to key mode keeps them.
    system_.chunks = {"nnw\r"};
    for (int expected : {int{'n'}, int{'n'}, int{'w'}, 13})
        EXPECT_EQ(key(), expected);
}

TEST_F(GetcheAtATerminal, TheEraseKeyIsBackspaceThatStopsAtTheFirstColumn)
{
    console::cout << "ab\n";
    system_.chunks = {"x\x7f\x7f\x7f"};
    EXPECT_EQ(key(), 'x');
    EXPECT_EQ(key(), 8);
    EXPECT_EQ(key(), 8);
    EXPECT_EQ(system_.written[0], "x\b");
    EXPECT_EQ(pcdialoge::output_stream.column(), 0u);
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

// ---- signals, the switch, and input that would block -------------------------

namespace {

termios line_mode()
{
    termios settings = {};
    settings.c_lflag = ICANON | ECHO | ECHOE | ISIG | IEXTEN;
    settings.c_iflag = ICRNL | IXON;
    settings.c_oflag = OPOST | ONLCR;
    settings.c_cc[VERASE] = 127;
    return settings;
}

bool in_line_mode(const termios& settings)
{
    return (settings.c_lflag & (ICANON | ECHO | ISIG)) == (ICANON | ECHO | ISIG) && (settings.c_iflag & ICRNL);
}

// A terminal on all three standard descriptors, in the shell's line mode.
struct AtATerminal {
    AtATerminal()
    {
        system.terminal[0] = system.terminal[1] = system.terminal[2] = true;
        system.settings = line_mode();
    }
    fake::System system;
    fake::Installed installed{system};
};

TEST(TerminalSignals, EverySignalThatEndsTheProcessRestoresTheTerminalFirst)
{
    const int fatal[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT, SIGBUS,  SIGFPE,
                         SIGUSR1, SIGSEGV, SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
                         SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS,  SIGRTMIN, SIGRTMAX};
    for (int sig : fatal) {
        SCOPED_TRACE(strsignal(sig));
        AtATerminal t;
        t.system.chunks = {"n"};
        console::getche();
        ASSERT_FALSE(in_line_mode(t.system.settings));
        fake::raise(sig);
        // The program dies by the same signal, with the terminal as it was.
        ASSERT_EQ(t.system.default_actions.size(), 1u);
        EXPECT_EQ(t.system.default_actions[0].sig, sig);
        EXPECT_TRUE(in_line_mode(t.system.default_actions[0].settings));
    }
}

TEST(TerminalSignals, SignalsThatDoNotEndTheProcessAndIgnoredOnesAreLeftAlone)
{
    AtATerminal t;
    t.system.actions[SIGUSR1].sa_handler = SIG_IGN; // as nohup or a parent leaves it
    t.system.chunks = {"n"};
    console::getche();
    EXPECT_EQ(t.system.actions[SIGUSR1].sa_handler, SIG_IGN);
    for (int sig : {SIGCHLD, SIGWINCH, SIGURG, SIGTTIN, SIGTTOU})
        EXPECT_EQ(t.system.actions[sig].sa_handler, SIG_DFL) << strsignal(sig);
}

TEST(TerminalSignals, ASignalRightAsKeyModeIsPutFindsTheTerminalToRestore)
{
    AtATerminal t;
    t.system.raise_on_settings_change = SIGTERM;
    t.system.chunks = {"n"};
    console::getche();
    ASSERT_EQ(t.system.default_actions.size(), 1u);
    EXPECT_TRUE(in_line_mode(t.system.default_actions[0].settings));
}

TEST(TerminalSignals, AContinuePutsKeyModeBackWhateverHappenedMeanwhile)
{
    AtATerminal t;
    t.system.chunks = {"n"};
    console::getche();
    // Stopped by a signal the program never saw; the shell put its line mode on.
    t.system.settings = line_mode();
    fake::raise(SIGCONT);
    EXPECT_FALSE(in_line_mode(t.system.settings));
    EXPECT_EQ(t.system.settings.c_cc[VMIN], 1);
    pcdialoge::terminal::restore();
    fake::raise(SIGCONT); // after the end, a continue leaves the terminal alone
    EXPECT_TRUE(in_line_mode(t.system.settings));
}

TEST(TerminalSignals, OnceRestoredKeyModeIsNeverEnteredAgain)
{
    AtATerminal t;
    t.system.chunks = {"n"};
    console::getche();
    pcdialoge::terminal::restore();
    const int changes = t.system.settings_changes;
    EXPECT_TRUE(pcdialoge::terminal::enter_key_mode());
    EXPECT_EQ(t.system.settings_changes, changes);
    EXPECT_TRUE(in_line_mode(t.system.settings));
}

TEST(TerminalSignals, AStopGivesTheTerminalBackAndAContinueTakesKeyModeUp)
{
    AtATerminal t;
    t.system.chunks = {"n"};
    console::getche();
    fake::raise(SIGTSTP);
    ASSERT_EQ(t.system.default_actions.size(), 1u);
    EXPECT_EQ(t.system.default_actions[0].sig, SIGTSTP);
    EXPECT_TRUE(in_line_mode(t.system.default_actions[0].settings)); // while stopped
    EXPECT_FALSE(in_line_mode(t.system.settings));                   // and after
}

// ---- a background job --------------------------------------------------------

TEST(BackgroundJob, AContinueInTheBackgroundLeavesTheTerminalAlone)
{
    AtATerminal t;
    t.system.chunks = {"n"};
    console::getche();
    t.system.settings = line_mode(); // stopped; the shell took its terminal back
    t.system.foreground_group = 3;   // and continued the job in the background
    const int changes = t.system.settings_changes;
    fake::raise(SIGCONT);
    EXPECT_EQ(t.system.settings_changes, changes);
    t.system.foreground_group = t.system.own_group; // fg
    fake::raise(SIGCONT);
    EXPECT_FALSE(in_line_mode(t.system.settings));
}

TEST(BackgroundJob, AFatalSignalInTheBackgroundEndsAtOnceWithoutTouchingTheTerminal)
{
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        AtATerminal t;
        t.system.chunks = {"n"};
        console::getche();
        t.system.settings = line_mode();
        t.system.foreground_group = 3;
        const int changes = t.system.settings_changes;
        fake::raise(sig);
        ASSERT_EQ(t.system.default_actions.size(), 1u);
        EXPECT_EQ(t.system.default_actions[0].sig, sig);
        EXPECT_EQ(t.system.settings_changes, changes);
    }
}

TEST(BackgroundJob, KeyModeWaitsForTheForeground)
{
    // `compass &`: the first key read must not change the terminal's settings.
    AtATerminal t;
    t.system.foreground_group = 3;
    t.system.chunks = {"n"};
    console::getche();
    EXPECT_EQ(t.system.settings_changes, 0);
    t.system.foreground_group = t.system.own_group;
    fake::raise(SIGCONT);
    EXPECT_FALSE(in_line_mode(t.system.settings));
    pcdialoge::terminal::restore();
    EXPECT_TRUE(in_line_mode(t.system.settings));
}

TEST(NonBlockingInput, AKeyThatIsNotThereYetIsWaitedFor)
{
    AtATerminal t;
    t.system.blocks_before_read = 3;
    t.system.chunks = {"n"};
    EXPECT_EQ(console::getche(), 'n');
    EXPECT_GE(t.system.polls, 3);
}

// ---- where the echo goes -------------------------------------------------------

TEST(EchoTerminal, TheEchoReachesTheTerminalTheKeysComeFrom)
{
    struct Case {
        const char* what;
        int stdin_access;
        dev_t device_0;
        bool open_1, terminal_1, terminal_2;
        dev_t device_1;
        dev_t controlling;
        int echo_fd;
    } const cases[] = {
        {"standard input open for writing", O_RDWR, 1, true, true, true, 1, 1, 0},
        {"read-only input, output on its terminal", O_RDONLY, 1, true, true, true, 1, 1, 1},
        {"read-only /dev/tty, output on the same terminal by its own name", O_RDONLY, fake::dev_tty, true, true, true,
         1, 1, 1},
        {"read-only input, output a file, errors on its terminal", O_RDONLY, 1, true, false, true, 1, 1, 2},
        {"read-only input, output and errors files", O_RDONLY, 1, true, false, false, 1, 1, 3},
        {"read-only input, output on another terminal", O_RDONLY, 1, true, true, false, 2, 1, 3},
        {"read-only /dev/tty, output closed", O_RDONLY, fake::dev_tty, false, false, false, 1, 1, 3},
        {"no controlling terminal, read-only input, output a file", O_RDONLY, 1, true, false, false, 1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AtATerminal t;
        t.system.access[0] = c.stdin_access;
        t.system.device[0] = c.device_0;
        t.system.open[1] = c.open_1;
        t.system.terminal[1] = c.terminal_1;
        t.system.terminal[2] = c.terminal_2;
        t.system.device[1] = c.device_1;
        t.system.controlling = c.controlling;
        t.system.chunks = {"n\r"};
        console::getche();
        console::getche();
        for (int fd = 0; fd < fake::descriptors; ++fd)
            EXPECT_EQ(t.system.written[fd], fd == c.echo_fd ? "n\r" : "") << "descriptor " << fd;
        EXPECT_EQ(t.system.open[1], c.open_1); // the closed output stays closed
    }
}

TEST(EchoTerminal, TheControllingTerminalAsDevTtyAndByItsOwnNameSharesOutputsColumn)
{
    // compass < /dev/tty: output and echo on one screen, so Backspace goes back.
    AtATerminal t;
    t.system.access[0] = O_RDONLY;
    t.system.device[0] = fake::dev_tty;
    console::cout << "ab";
    t.system.chunks = {"\x7f"};
    console::getche();
    EXPECT_EQ(t.system.written[1], "ab\b");
}

TEST(EchoTerminal, ATerminalThatCannotBeOpenedAgainGetsNoEcho)
{
    // Its own name unknown, and /dev/tty is none or another terminal.
    for (const dev_t controlling : {dev_t{0}, dev_t{2}}) {
        SCOPED_TRACE(controlling);
        AtATerminal t;
        t.system.access[0] = O_RDONLY;
        t.system.terminal[1] = t.system.terminal[2] = false;
        t.system.names_known = false;
        t.system.controlling = controlling;
        t.system.chunks = {"n"};
        EXPECT_EQ(console::getche(), 'n');
        for (int fd = 0; fd < fake::descriptors; ++fd)
            EXPECT_EQ(t.system.written[fd], "") << "descriptor " << fd;
    }
}

TEST(EchoTerminal, BackspaceIsLeftToTheTerminalWhenOutputGoesElsewhere)
{
    // cout goes to a file or a pipe: what stands on the screen's line (cat's
    // copy of the prompt, the shell's) is the terminal's to know, and it
    // stops a backspace at the start of the line itself.
    AtATerminal t;
    t.system.terminal[1] = false;
    console::cout << "a long prompt: ";
    t.system.chunks = {"\x7fx\x7f\x7f\ry\x7f"};
    for (int i = 0; i < 7; ++i)
        console::getche();
    EXPECT_EQ(t.system.written[0], "\bx\b\b\ry\b");
}

} // namespace
