// The keyboard protocol that kitty defined: its key events decoded into the
// PC's codes, and the question, push and pop at a terminal that names itself
// as one that speaks it; anywhere else not a byte more.
#include "console/console.h"
#include "console/key_sequences.h"
#include "console/posix/terminal.h"
#include "fake_system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// ---- the key events --------------------------------------------------------------

// The codes of the bytes, fed without a pause: each key is complete at its
// last byte, Escape too.
std::vector<int> decode(const std::string& bytes, bool protocol = true)
{
    // The 127 is the terminal's erase byte. It makes a plain \x7f come out as Backspace, 8, while
    // the event \x1b[127;5u, Ctrl-Backspace, still gives 127.
    pcdialoge::KeySequences keys(127);
    if (protocol)
        keys.speak_protocol();
    std::vector<int> codes;
    for (unsigned char byte : bytes) {
        // The result of feed is not looked at, because the loop below empties the decoder after
        // each byte. With a key still waiting, the next byte would be refused and lost.
        keys.feed(byte);
        pcdialoge::pc_keys::Key key = {};
        while (keys.take(key)) {
            for (unsigned i = 0; i < key.count; ++i)
                codes.push_back(key.codes[i]);
        }
    }
    // pause() is not called here, so a sequence that needs a timeout to be decided would still be
    // open at this point and fail the test, even if its codes came out right.
    EXPECT_FALSE(keys.in_key()) << "no pause needed";
    return codes;
}

// One row of the table. A leading 0 in codes marks an extended key, whose second number tells
// which; empty codes mean that the bytes must give no key.
struct Case {
    const char* key;
    std::string bytes;
    std::vector<int> codes;
};

// The number after the semicolon is 1 plus the modifier bits: Shift 1, Alt 2, Ctrl 4, Meta 32,
// Caps Lock 64, Num Lock 128. So 133 is 1 + 4 + 128, Ctrl with Num Lock on, and must give the same
// code as 5. In 121::122 the last number is the key's place on the PC layout, which decides the
// code for Alt and Ctrl. A part after the modifiers, as in 3:2, is the kind of event: 1 press, 2
// repeat, 3 release.
const Case events[] = {
    {"Escape", "\x1b[27u", {27}},
    {"Alt-Escape", "\x1b[27;3u", {0, 1}},
    {"Alt-a", "\x1b[97;3u", {0, 30}},
    {"Alt-Shift-a", "\x1b[97:65;4u", {0, 30}},
    {"Alt-1", "\x1b[49;3u", {0, 120}},
    {"Alt-0", "\x1b[48;3u", {0, 129}},
    {"Alt--", "\x1b[45;3u", {0, 130}},
    {"Alt-=", "\x1b[61;3u", {0, 131}},
    {"Alt-[", "\x1b[91;3u", {0, 26}},
    {"Alt-]", "\x1b[93;3u", {0, 27}},
    {"Alt-;", "\x1b[59;3u", {0, 39}},
    {"Alt-'", "\x1b[39;3u", {0, 40}},
    {"Alt-`", "\x1b[96;3u", {0, 41}},
    {"Alt-\\", "\x1b[92;3u", {0, 43}},
    {"Alt-,", "\x1b[44;3u", {0, 51}},
    {"Alt-.", "\x1b[46;3u", {0, 52}},
    {"Alt-/", "\x1b[47;3u", {0, 53}},
    {"Alt with a key the PC gave no code", "\x1b[228;3u", {0, 0}},
    {"Meta-a, as Alt", "\x1b[97;33u", {0, 30}},
    {"Alt-Enter", "\x1b[13;3u", {0, 28}},
    {"Alt-Backspace", "\x1b[127;3u", {0, 14}},
    {"Alt-Tab", "\x1b[9;3u", {0, 165}},
    {"Ctrl-Enter", "\x1b[13;5u", {10}},
    {"Ctrl-Backspace", "\x1b[127;5u", {127}},
    {"Ctrl-Tab", "\x1b[9;5u", {0, 148}},
    {"Shift-Tab", "\x1b[9;2u", {0, 15}},
    {"Shift-Enter", "\x1b[13;2u", {13}},
    {"Ctrl-a", "\x1b[97;5u", {1}},
    {"Ctrl-c", "\x1b[99;5u", {3}},
    {"Ctrl-Shift-z", "\x1b[122:90;6u", {26}},
    {"Ctrl-Alt-a, Ctrl before Alt", "\x1b[97;7u", {1}},
    {"Ctrl-2", "\x1b[50;5u", {0, 3}},
    {"Ctrl-6", "\x1b[54;5u", {30}},
    {"Ctrl--", "\x1b[45;5u", {31}},
    {"Ctrl-[", "\x1b[91;5u", {27}},
    {"Ctrl-\\", "\x1b[92;5u", {28}},
    {"Ctrl-]", "\x1b[93;5u", {29}},
    {"Ctrl-3, no code on the PC", "\x1b[51;5u", {0, 0}},
    {"Alt-y on a German layout, at the PC's z", "\x1b[121::122;3u", {0, 44}},
    {"Ctrl-s on a Cyrillic layout, at the PC's c", "\x1b[1089::99;5u", {3}},
    {"keypad 0", "\x1b[57399u", {'0'}},
    {"keypad +", "\x1b[57413u", {'+'}},
    {"keypad Enter", "\x1b[57414u", {13}},
    {"Ctrl-keypad 5", "\x1b[57404;5u", {0, 143}},
    {"Ctrl-keypad 5 with Num Lock", "\x1b[57404;133u", {0, 143}},
    {"Ctrl-keypad 5 without Num Lock", "\x1b[57427;5u", {0, 143}},
    {"Ctrl-keypad 5, older form", "\x1b[1;5E", {0, 143}},
    {"Alt-keypad 5 without Num Lock", "\x1b[57427;3u", {}},
    {"Ctrl-keypad 8", "\x1b[57407;5u", {0, 141}},
    {"Ctrl-keypad /", "\x1b[57410;5u", {0, 149}},
    {"Ctrl-keypad *", "\x1b[57411;5u", {0, 150}},
    {"Ctrl-keypad -", "\x1b[57412;5u", {0, 142}},
    {"Ctrl-keypad +", "\x1b[57413;5u", {0, 144}},
    {"Ctrl-keypad Enter", "\x1b[57414;5u", {10}},
    {"Alt-keypad /", "\x1b[57410;3u", {0, 164}},
    {"Alt-keypad *", "\x1b[57411;3u", {0, 55}},
    {"Alt-keypad -", "\x1b[57412;3u", {0, 74}},
    {"Alt-keypad +", "\x1b[57413;3u", {0, 78}},
    {"Alt-keypad Enter", "\x1b[57414;3u", {0, 166}},
    {"Alt-keypad 1, a character's number on the PC", "\x1b[57400;3u", {}},
    {"keypad Left", "\x1b[57417u", {0, 75}},
    {"Ctrl-keypad Home", "\x1b[57423;5u", {0, 119}},
    {"Alt-keypad Delete", "\x1b[57426;3u", {0, 163}},
    {"Ctrl-F1", "\x1b[1;5P", {0, 94}},
    {"Alt-F5", "\x1b[15;3~", {0, 108}},
    {"Shift-F12", "\x1b[24;2~", {0, 136}},
    {"Shift-Up", "\x1b[1;2A", {0, 72}},
    {"Ctrl-Left", "\x1b[1;5D", {0, 115}},
    {"Ctrl-F1 with Num Lock", "\x1b[1;133P", {0, 94}},
    {"Shift-Up with Caps Lock", "\x1b[1;66A", {0, 72}},
    {"Alt-PgDn", "\x1b[6;3~", {0, 161}},
    {"F13, no PC key", "\x1b[57376u", {0, 0}},
    {"Shift alone", "\x1b[57441;2u", {}},
    {"Caps Lock alone", "\x1b[57358u", {}},
    {"a release", "\x1b[97;3:3u", {}},
    {"a repeat", "\x1b[97;3:2u", {}},
    {"a press said so", "\x1b[97;3:1u", {0, 30}},
    {"text, as typed", "a\xc3\xa9", {'a', 130}},
    {"Enter, Tab, Backspace as ever", "\r\t\x7f", {13, 9, 8}},
    {"the flags' answer, no key", "\x1b[?5u", {}},
};

TEST(ProtocolKeys, EachEventGivesThePCsCodeAtOnce)
{
    for (const Case& c : events) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(decode(c.bytes), c.codes);
    }
}

TEST(ProtocolKeys, BeforeTheTerminalSpeaksItTheEventsAreNoKeysThePCKnew)
{
    // Without speak_protocol each event is an unlisted sequence, one key of codes 0, 0, so the two
    // events give four zeros. None of their bytes may come through as typed text.
    EXPECT_EQ(decode("\x1b[13;5u\x1b[97;3u", false), (std::vector<int>{0, 0, 0, 0}));
}

TEST(ProtocolKeys, TheAnswersAreSeenAndAreNoKeys)
{
    pcdialoge::KeySequences keys(127);
    for (unsigned char byte : std::string("\x1b[?0u"))
        keys.feed(byte);
    // take_answers hands over what was seen and clears it, so the second call gives 0 and an
    // answer is acted on once.
    EXPECT_EQ(keys.take_answers(), pcdialoge::KeySequences::answer_flags);
    EXPECT_EQ(keys.take_answers(), 0u);
    for (unsigned char byte : std::string("\x1b[?62;22c"))
        keys.feed(byte);
    EXPECT_EQ(keys.take_answers(), pcdialoge::KeySequences::answer_attributes);
    pcdialoge::pc_keys::Key key = {};
    // The answers show only through take_answers; neither may have left a key in the queue.
    EXPECT_FALSE(keys.take(key));
}

// ---- at a terminal ------------------------------------------------------------------

const std::string question = "\x1b[?u\x1b[c";
// The 5 is 1 + 4, the flags for unambiguous key codes and for alternate keys. The second brings
// the layout-independent key number that events such as 121::122 carry.
const std::string push = "\x1b[>5u";
// With no number it takes one entry off the terminal's stack, so each push needs exactly one pop.
const std::string pop = "\x1b[<u";
// The flags come first, then the device attributes. Terminals without the protocol answer the
// attributes too, so these show that no flags will follow.
const std::string answer = "\x1b[?0u\x1b[?62;22c";

// The terminal's name, for a test's time.
class Named {
public:
    // Both old values are kept before either variable is changed. A nullptr argument removes the
    // variable for the test.
    Named(const char* term, const char* program)
    {
        keep("TERM", term_);
        keep("TERM_PROGRAM", program_);
        put("TERM", term);
        put("TERM_PROGRAM", program);
    }
    // An empty kept value stands for a variable that was not set, so it is restored by unsetting
    // the name.
    ~Named()
    {
        put("TERM", term_.empty() ? nullptr : term_.c_str());
        put("TERM_PROGRAM", program_.empty() ? nullptr : program_.c_str());
    }

private:
    static void keep(const char* name, std::string& value)
    {
        const char* now = std::getenv(name);
        // The text is copied, because the pointer from getenv may no longer be valid once setenv
        // or unsetenv has run.
        value = now != nullptr ? now : "";
    }
    static void put(const char* name, const char* value)
    {
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::string term_, program_;
};

class AtATerminal : public testing::Test {
protected:
    AtATerminal()
    {
        system_.terminal[0] = system_.terminal[1] = system_.terminal[2] = true;
        system_.settings.c_lflag = ICANON | ECHO | ISIG;
        system_.settings.c_cc[VERASE] = 127;
        // A short gap between chunks, so an Escape and the chunk after it still count as one
        // sequence. Tests that need a pause raise it.
        system_.gap_ms = 5;
    }
    // Runs while system_ and installed_ still exist, so the last pop and the settings go to the
    // fake system and no key mode is left over for the next test.
    void TearDown() override { pcdialoge::terminal::restore(); }

    // The codes getche gives until it gives x.
    std::vector<int> codes_until_x()
    {
        std::vector<int> codes;
        // The limit of 50 ends the loop if x is never read. The x itself is included in the
        // result. An extended key arrives as two calls, and 'x' is 120, so Alt-1, which gives 0
        // and 120, would end the loop too early.
        for (int code = 0; code != 'x' && codes.size() < 50;) {
            code = console::getche();
            codes.push_back(code);
        }
        return codes;
    }

    fake::System system_;
    // Declared after system_, which it refers to, so it is built later and destroyed first.
    fake::Installed installed_{system_};
};

// A nullptr in either field means that the environment variable is not set.
struct Terminal {
    const char* term;
    const char* program;
};

TEST_F(AtATerminal, ATerminalThatSpeaksItIsAskedAndGetsThePushAndThePop)
{
    for (const Terminal t : {Terminal{"xterm-kitty", nullptr}, Terminal{"foot", nullptr},
                             Terminal{"xterm-256color", "WezTerm"}, Terminal{"xterm-ghostty", "ghostty"},
                             Terminal{"xterm-256color", "iTerm.app"}, Terminal{"alacritty", nullptr}}) {
        SCOPED_TRACE(std::string(t.term) + " " + (t.program ? t.program : ""));
        // A fresh system for each name, in place of the fixture's, so written[0] starts empty and
        // can be compared whole.
        fake::System system;
        system.terminal[0] = system.terminal[1] = true;
        system.gap_ms = 5;
        fake::Installed installed(system);
        const Named named(t.term, t.program);
        system.chunks = {answer, "\x1b[13;5u", "x"};
        EXPECT_EQ(console::getche(), 10); // Ctrl-Enter
        // The push stands before the echo, because the answer is read ahead of the key. ESC D is
        // the echo of code 10. The literal is split since D is a hex digit and would otherwise
        // join the \x1b.
        EXPECT_EQ(system.written[0], question + push + "\x1b" "D");
        EXPECT_EQ(console::getche(), 'x');
        pcdialoge::terminal::restore();
        EXPECT_EQ(system.written[0], question + push + "\x1b" "Dx" + pop);
    }
}

TEST_F(AtATerminal, AnywhereElseNotAByteMore)
{
    // A TERM of screen or tmux outweighs the program's name: inside a multiplexer TERM_PROGRAM may
    // still name the outer terminal, which is not the one reading these bytes.
    for (const Terminal t : {Terminal{"xterm-256color", nullptr}, Terminal{"xterm", nullptr},
                             Terminal{"tmux-256color", "tmux"}, Terminal{"screen", "WezTerm"},
                             Terminal{"screen.xterm-kitty", nullptr}, Terminal{"tmux-256color", "ghostty"},
                             Terminal{"linux", nullptr}, Terminal{"dumb", nullptr}, Terminal{nullptr, nullptr}}) {
        SCOPED_TRACE(std::string(t.term ? t.term : "(none)") + " " + (t.program ? t.program : ""));
        fake::System system;
        system.terminal[0] = system.terminal[1] = true;
        fake::Installed installed(system);
        const Named named(t.term, t.program);
        system.chunks = {"n", "\x1b", "x"};
        // Longer than the wait for a lone Escape, so \x1b is decided as the key 27 before x
        // arrives.
        system.gap_ms = 60;
        EXPECT_EQ(codes_until_x(), (std::vector<int>{'n', 27, 'x'}));
        pcdialoge::terminal::restore();
        EXPECT_EQ(system.written[0], "n\xe2\x86\x90" "x"); // Escape echoes as its glyph
    }
}

TEST_F(AtATerminal, KeysBeforeTheAnswerAreReadInTheOlderFormsAndAfterItInTheProtocols)
{
    const Named named("xterm-kitty", nullptr);
    // Alt-a before, as Escape and a; the answer late and in pieces; Alt-a after.
    system_.chunks = {"\x1b" "a", "\x1b[?0", "u\x1b[?62", ";22c", "\x1b[97;3u", "\x1b[27u", "x"};
    // The first 0, 30 comes from Escape and a, the second from \x1b[97;3u. The answer between
    // them, though split into three chunks, adds nothing, and \x1b[27u gives 27.
    EXPECT_EQ(codes_until_x(), (std::vector<int>{0, 30, 0, 30, 27, 'x'}));
    EXPECT_EQ(system_.written[0].substr(0, question.size()), question);
    // Only the presence of the push is checked, since the echo of the early Alt-a may stand
    // between it and the question.
    EXPECT_NE(system_.written[0].find(push), std::string::npos);
}

// In the protocol an Escape byte is never a key of its own: a report split
// right after it by a pause longer than the Escape pause is still a report.
TEST_F(AtATerminal, OnceTheProtocolSpeaksAReportSplitAfterItsEscapeIsNoKey)
{
    const Named named("xterm-kitty", nullptr);
    system_.chunks = {answer, "n", "\x1b", "[I", "\x1b", "]11;rgb:0/0/0\x07", "x"};
    system_.gap_ms = 200;
    // In the older forms the same pause would make each split Escape a 27 and turn the rest of the
    // report into typed characters.
    EXPECT_EQ(codes_until_x(), (std::vector<int>{'n', 'x'}));
}

// So is an Escape within a string, split from what follows it: a string cut
// short by the next report, not Escape alone.
TEST_F(AtATerminal, OnceTheProtocolSpeaksAnEscapeInAStringSplitFromTheNextReportIsNoKey)
{
    const Named named("xterm-kitty", nullptr);
    system_.chunks = {answer, "n", "\x1b]11;rgb:0/0/0", "\x1b", "[I", "x"};
    system_.gap_ms = 200;
    EXPECT_EQ(codes_until_x(), (std::vector<int>{'n', 'x'}));
}

TEST_F(AtATerminal, AnAnswerOfDeviceAttributesAloneIsNoProtocol)
{
    const Named named("xterm-kitty", nullptr);
    system_.chunks = {"\x1b[?62;22c", "\x1b[13;5u", "x"};
    // Ctrl-Enter's event decodes as an unlisted sequence, 0, 0, which shows that the decoder was
    // not switched over.
    EXPECT_EQ(codes_until_x(), (std::vector<int>{0, 0, 'x'}));
    pcdialoge::terminal::restore();
    EXPECT_EQ(system_.written[0].find(push), std::string::npos);
    // A pop without a push would take away an entry that belongs to whatever ran before in this
    // terminal.
    EXPECT_EQ(system_.written[0].find(pop), std::string::npos);
}

TEST_F(AtATerminal, ATerminalThatNeverAnswersIsReadAsBefore)
{
    const Named named("xterm-kitty", nullptr);
    system_.chunks = {"n", "\x1b", "x"};
    system_.gap_ms = 60;
    EXPECT_EQ(codes_until_x(), (std::vector<int>{'n', 27, 'x'}));
    pcdialoge::terminal::restore();
    // The question is sent once, not again for each key, and with no answer neither push nor pop
    // follows.
    EXPECT_EQ(system_.written[0], question + "n\xe2\x86\x90" "x"); // Escape echoes as its glyph
}

TEST_F(AtATerminal, ALineReadWaitsForTheAnswerSoThatNoneOfItJoinsTheLine)
{
    const Named named("xterm-kitty", nullptr);
    // The first key comes before the answer, so the answer is still on its way when the line read
    // begins. Read as part of the line, its bytes would stand before 42 and spoil the number.
    system_.chunks = {"a", "\x1b[?0u", "\x1b[?62;22c", "42\r", "x"};
    EXPECT_EQ(console::getche(), 'a');
    std::int16_t number = 0;
    console::cin >> number;
    EXPECT_EQ(number, 42);
    EXPECT_EQ(console::getche(), 'x');
}

// Every leave of key mode pops, every return pushes again.
TEST_F(AtATerminal, LineModeAChildAndAStopPopAndTheKeyAfterPushesAgain)
{
    const Named named("xterm-kitty", nullptr);
    system_.chunks = {answer, "a", "12\n", "b", "c", "d"};
    EXPECT_EQ(console::getche(), 'a');
    std::int16_t number = 0;
    console::cin >> number; // the terminal's own line mode
    EXPECT_EQ(console::getche(), 'b');
    console::leave_key_mode(); // for a child
    EXPECT_EQ(console::getche(), 'c');
    fake::raise(SIGTSTP); // stops and goes on
    EXPECT_EQ(console::getche(), 'd');
    pcdialoge::terminal::restore();
    // The question appears once, since the answer is remembered, while the push returns with each
    // key read after a leave. The pops come, in order, from the line read, leave_key_mode, the
    // stop and restore. The 12 is not in the output, as key mode does not echo it.
    EXPECT_EQ(system_.written[0], question + push + "a" + pop + push + "b" + pop + push + "c" + pop + push + "d" + pop);
}

// Global because a signal handler gets nothing but the signal's number. The test sets it to 0
// itself, so it can be repeated in one process.
int handled = 0;
void own_handler(int)
{
    ++handled;
}

TEST_F(AtATerminal, AProgramsOwnHandlerRunsWithThePopAndTheKeyReadGoesOnPushed)
{
    const Named named("xterm-kitty", nullptr);
    // Put in place before the first key read, so that it is already the program's handler when key
    // mode begins.
    system_.actions[SIGUSR1].sa_handler = own_handler;
    handled = 0;
    system_.chunks = {answer, "a", "b"};
    EXPECT_EQ(console::getche(), 'a');
    system_.raise_at_read = SIGUSR1; // while the next key read waits
    EXPECT_EQ(console::getche(), 'b');
    EXPECT_EQ(handled, 1);
    // The pop comes before the handler's run and the push after it, within a single getche. No pop
    // ends the text, because restore is not called until TearDown.
    EXPECT_EQ(system_.written[0], question + push + "a" + pop + push + "b");
}

TEST_F(AtATerminal, AStopItCouldNotCatchIsNotPushedTwice)
{
    const Named named("xterm-kitty", nullptr);
    system_.chunks = {answer, "a"};
    EXPECT_EQ(console::getche(), 'a');
    // No SIGTSTP came before, so no pop was written and the entry is still on the terminal's
    // stack. A second push here would leave one entry behind after the single pop of restore.
    fake::raise(SIGCONT); // after SIGSTOP
    pcdialoge::terminal::restore();
    EXPECT_EQ(system_.written[0], question + push + "a" + pop);
}

TEST_F(AtATerminal, AFatalSignalPopsBeforeTheEnd)
{
    const Named named("xterm-kitty", nullptr);
    system_.chunks = {answer, "a"};
    EXPECT_EQ(console::getche(), 'a');
    fake::raise(SIGTERM);
    // The fake records the default action instead of ending the process, so the test can go on and
    // see that it was taken exactly once.
    ASSERT_EQ(system_.default_actions.size(), 1u);
    // The pop must come from the signal's handling alone: restore has not been called yet, and in
    // a real process it would get no chance to run.
    EXPECT_EQ(system_.written[0], question + push + "a" + pop);
}

} // namespace
