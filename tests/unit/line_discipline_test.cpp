// The line editing the layer brings where the screen has none of its own.
#include "console/escape_run.h"
#include "console/line_discipline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pcdialoge::LineDiscipline;
using Outcome = LineDiscipline::Outcome;

std::string echoed;

void echo(const char* bytes, std::size_t n)
{
    echoed.append(bytes, n);
}

// Types the bytes; returns each completed line (with its outcome) and the echo.
struct Typed {
    std::vector<std::string> lines; // "<end>", "<interrupt>", "<quit>" and "<suspend>" for those outcomes
    std::string echo;
};

// A pause between keys, as the key decoder takes it.
constexpr char pause = '\xff';

Typed type(const std::string& keys, unsigned column = 0, LineDiscipline::Keys editing = LineDiscipline::linux_keys)
{
    echoed.clear();
    LineDiscipline discipline(echo, 80, editing);
    discipline.begin(column);
    Typed typed;
    for (unsigned char byte : keys) {
        if (byte == static_cast<unsigned char>(pause)) {
            if (discipline.in_sequence())
                discipline.pause();
            continue;
        }
        switch (discipline.take(byte)) {
        case Outcome::more:
            break;
        case Outcome::line:
            typed.lines.emplace_back(discipline.line(), discipline.size());
            discipline.forget();
            break;
        case Outcome::end:
            typed.lines.emplace_back("<end>");
            break;
        case Outcome::interrupt: {
            static const char* const signals[] = {"<interrupt>", "<quit>", "<suspend>"};
            typed.lines.emplace_back(signals[static_cast<int>(discipline.signal())]);
            break;
        }
        }
    }
    typed.echo = echoed;
    return typed;
}

struct Case {
    const char* what;
    std::string keys;
    std::vector<std::string> lines;
    std::string echo;
};

TEST(LineDiscipline, EditsLinesAsALinuxTerminalDoes)
{
    const Case cases[] = {
        {"a line", "150\r", {"150\n"}, "150\r\n"},
        {"LF is Enter too", "7\n", {"7\n"}, "7\r\n"},
        {"an empty line", "\r", {"\n"}, "\r\n"},
        {"several lines at once, as pasted", "7\r2\rn\r", {"7\n", "2\n", "n\n"}, "7\r\n2\r\nn\r\n"},
        {"erase one character", "12\x7f" "3\r", {"13\n"}, "12\b \b3\r\n"},
        {"^H erases too", "12\b3\r", {"13\n"}, "12\b \b3\r\n"},
        {"never past the line's start", "\x7f\x7f" "1\x7f\x7f\r", {"\n"}, "1\b \b\r\n"},
        {"an umlaut is one character", "\xc3\xbc\x7f" "a\r", {"a\n"}, "\xc3\xbc\b \ba\r\n"},
        {"so is a character of four bytes (shown as ?)", "x\xf0\x9f\x98\x80\x7f\r", {"x\n"}, "x?\b \b\r\n"},
        {"Ctrl-U takes back the line", "12\xc3\xbc\x15" "5\r", {"5\n"}, "12\xc3\xbc\b \b\b \b\b \b5\r\n"},
        {"Ctrl-D on an empty line is the end", "\x04", {"<end>"}, ""},
        {"Ctrl-D after text hands it over", "12\x04", {"12"}, "12"},
        {"Ctrl-C is an interrupt", "12\x03", {"<interrupt>"}, "12^C"},
        {"cursor keys edit nothing", "1\x1b[A\x1b[1;5D\x1bOP" "2\r", {"12\n"}, "12\r\n"},
        {"other control keys edit nothing", "1\x01\x07\x1a" "2\r", {"12\n"}, "12\r\n"},
        {"a tab is a character, shown as blanks to the next stop", "1\t2\r", {"1\t2\n"}, "1       2\r\n"},
        {"Escape and a pause: a key, dropped", "1\x1b" + std::string(1, pause) + "2\r", {"12\n"}, "12\r\n"},
        {"Escape and at once a key: dropped with it", "1\x1b" "x2\r", {"12\n"}, "12\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Typed typed = type(c.keys);
        EXPECT_EQ(typed.lines, c.lines);
        EXPECT_EQ(typed.echo, c.echo);
    }
}

// A terminal's own editing keys (stty erase ^H kill ^X eof ^B intr ^A):
// those keys edit, and the Linux ones are control keys like any other.
TEST(LineDiscipline, EditsWithTheKeysTheTerminalNames)
{
    const LineDiscipline::Keys own = {'\b', LineDiscipline::none, 0x18, 0x02, 0x01};
    const Case cases[] = {
        {"its erase", "12\b3\x7f\r", {"13\n"}, "12\b \b3\r\n"},
        {"its kill", "12\x18" "3\x15\r", {"3\n"}, "12\b \b\b \b3\r\n"},
        {"its end", "\x04\x02", {"<end>"}, ""},
        {"its interrupt, echoed as itself", "1\x03\x01", {"<interrupt>"}, "1^A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Typed typed = type(c.keys, 0, own);
        EXPECT_EQ(typed.lines, c.lines);
        EXPECT_EQ(typed.echo, c.echo);
    }
}

// What the screen shows, column by column, is what the line holds.
TEST(LineDiscipline, TheScreenShowsTheLine)
{
    struct ScreenCase {
        const char* what;
        unsigned column;
        std::string keys;
        std::string line;
        std::string echo;
    };
    const ScreenCase cases[] = {
        {"a tab from column 25 takes 7 columns, and an erase takes all 7", 24, "1\t\x7f" "2\r", "12\n",
         "1       \b \b\b \b\b \b\b \b\b \b\b \b\b \b2\r\n"},
        {"a tab in a row's last column takes that column", 79, "\t\x7f\r", "\n", " \x1b[80G\x1b[1X\r\n"},
        {"a wide character shows as ?", 0, "\xe4\xb8\xad\x7f" "1\r", "1\n", "?\b \b1\r\n"},
        {"so does a character of four bytes", 0, "\xf0\x9f\x98\x80\r", "\xf0\x9f\x98\x80\n", "?\r\n"},
        {"an umlaut shows as itself", 0, "\xc3\xbc\r", "\xc3\xbc\n", "\xc3\xbc\r\n"},
        {"a character cut short shows as ?", 0, "\xc3" "1\r", "\xc3" "1\n", "?1\r\n"},
        // As the key decoder and cin take them: a byte that leads no character
        // is one of its own, and so is each continuation byte after it.
        {"a byte 0xF8 to 0xFF leads no character", 0, "\xf8\x80\x80\r", "\xf8\x80\x80\n", "???\r\n"},
        {"... and an erase takes back one byte of them", 0, "\xfe\x80\x80\x7f\r", "\xfe\x80\n", "???\b \b\r\n"},
        {"nor does 0xF5, past U+10FFFF", 0, "\xf5\x80\x80\x80\r", "\xf5\x80\x80\x80\n", "????\r\n"},
        {"nor 0xC0, overlong", 0, "\xc0\xaf\x7f\r", "\xc0\n", "??\b \b\r\n"},
        {"back across the end of a row", 78, "abc\x7f\x7f\x7f\r", "\n",
         "abc\b \b\x1b[A\x1b[80G\x1b[1X\b \b\r\n"},
        {"back from a row's last column", 78, "ab\x7f\r", "a\n", "ab\x1b[80G\x1b[1X\r\n"},
        {"a prompt that filled its row", 80, "a\x7f\r", "\n", "a\b \b\r\n"},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Typed typed = type(c.keys, c.column);
        ASSERT_EQ(typed.lines.size(), 1u);
        EXPECT_EQ(typed.lines[0], c.line);
        EXPECT_EQ(typed.echo, c.echo);
    }
}

// A Linux terminal's line mode, as `stty sane` leaves it: its keys, and the
// bytes of every other key text in the line.
LineDiscipline::Keys line_mode_keys()
{
    LineDiscipline::Keys keys = {0x7f, LineDiscipline::none, 0x15, 0x04, 0x03};
    keys.word_erase = 0x17;
    keys.literal_next = 0x16;
    keys.reprint = 0x12;
    keys.quit = 0x1c;
    keys.suspend = 0x1a;
    keys.stop_output = 0x13;
    keys.start_output = 0x11;
    keys.controls_are_text = true;
    return keys;
}

// The same keys give the same line and echo as the terminal's own line mode
// gives (as Linux's n_tty keeps and echoes them, with ECHOCTL and ECHOKE).
TEST(LineDiscipline, InATerminalsLineModeTheKeysDoWhatTheLineModesOwnDo)
{
    const std::string p(1, pause);
    const Case cases[] = {
        {"the word erase takes back the number", "12\x17" "5\r", {"5\n"}, "12\b \b\b \b5\r\n"},
        {"... the blanks after the word and the word", "ab cd  \x17x\r", {"ab x\n"},
         "ab cd  \b \b\b \b\b \b\b \bx\r\n"},
        {"... and stops at what is no word before it", "a.b\x17\r", {"a.\n"}, "a.b\b \b\r\n"},
        {"... where no word is, all that is none", "1 ..\x17\r", {"\n"}, "1 ..\b \b\b \b\b \b\b \b\r\n"},
        {"an umlaut belongs to a word", "x \xc3\xbc\x17\r", {"x \n"}, "x \xc3\xbc\b \b\r\n"},
        {"literal next makes Ctrl-C a character", "1\x16\x03" "2\r", {"1\x03" "2\n"}, "1^\b^C2\r\n"},
        {"... and Enter", "\x16\r\r", {"\r\n"}, "^\b^M\r\n"},
        {"... and Escape, which begins no sequence then", "\x16\x1b[A\r", {"\x1b[A\n"}, "^\b^[[A\r\n"},
        {"... and the erase key", "1\x16\x7f\r", {"1\x7f\n"}, "1^\b^?\r\n"},
        {"a control key is text, shown as ^X", "1\x01" "2\r", {"1\x01" "2\n"}, "1^A2\r\n"},
        {"... and erased as its two columns", "1\x01\x7f\r", {"1\n"}, "1^A\b \b\b \b\r\n"},
        {"NUL is such a key", std::string("1\0" "2\r", 4), {std::string("1\0" "2\n", 4)}, "1^@2\r\n"},
        {"a cursor key's bytes are text", "1\x1b[A2\r", {"1\x1b[A2\n"}, "1^[[A2\r\n"},
        {"... split by a pause as well", "1\x1b[" + p + "A2\r", {"1\x1b[A2\n"}, "1^[[A2\r\n"},
        {"... and a function key's", "\x1bOP\x1b[15;5~\r", {"\x1bOP\x1b[15;5~\n"}, "^[OP^[[15;5~\r\n"},
        {"Escape alone and a pause", "\x1b" + p + "1\r", {"\x1b" "1\n"}, "^[1\r\n"},
        {"Escape and at once Enter: Escape, then the line's end", "1\x1b\r", {"1\x1b\n"}, "1^[\r\n"},
        {"Escape and at once the erase key: Escape erased", "1\x1b\x7f\r", {"1\n"}, "1^[\b \b\b \b\r\n"},
        {"Escape and at once Ctrl-U: the line erased", "12\x1b\x15\r", {"\n"},
         "12^[\b \b\b \b\b \b\b \b\r\n"},
        {"the reprint key shows the line anew", "12\x12" "3\r", {"123\n"}, "12^R\r\n123\r\n"},
        {"... with a control key as its caret form", "1\x01\x12\r", {"1\x01\n"}, "1^A^R\r\n1^A\r\n"},
        {"the quit key", "12\x1c", {"<quit>"}, "12^\\"},
        {"the suspend key", "12\x1a", {"<suspend>"}, "12^Z"},
        {"the interrupt key", "12\x03", {"<interrupt>"}, "12^C"},
        {"the flow control keys are dropped", "1\x13" "2\x11\r", {"12\n"}, "12\r\n"},
        {"a character code page 437 lacks is echoed as itself", "\xe2\x82\xac\x7f" "1\r", {"1\n"},
         "\xe2\x82\xac\b \b1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Typed typed = type(c.keys, 0, line_mode_keys());
        EXPECT_EQ(typed.lines, c.lines);
        EXPECT_EQ(typed.echo, c.echo);
    }
}

// The page's editing (console/web/keyboard.cpp): a Linux terminal's keys,
// and every other control key and sequence edits nothing.
LineDiscipline::Keys page_keys()
{
    LineDiscipline::Keys keys = LineDiscipline::linux_keys;
    keys.word_erase = 0x17;
    keys.literal_next = 0x16;
    keys.reprint = 0x12;
    keys.quit = 0x1c;
    keys.stop_output = 0x13;
    keys.start_output = 0x11;
    return keys;
}

// Keys typed ahead while the terminal spoke the keyboard protocol: each gives
// the line and echo that the same key gives in the older forms, which the
// terminal sends once the protocol is popped.
TEST(LineDiscipline, KeysInTheProtocolsFormsAreTheSameKeysInTheOlderForms)
{
    struct Alike {
        const char* what;
        std::string protocol;
        std::string older;
    };
    const Alike cases[] = {
        {"Ctrl-C interrupts", "12\x1b[99;5u", "12\x03"},
        {"... with Caps Lock and Num Lock on", "12\x1b[99;197u", "12\x03"},
        {"... and with alternate keys reported", "1\x1b[99:67:99;5u", "1\x03"},
        {"Ctrl-Shift-C, the same", "1\x1b[99:67;6u", "1\x03"},
        {"Ctrl-\\ quits", "1\x1b[92;5u", "1\x1c"},
        {"Ctrl-Z suspends", "1\x1b[122;5u", "1\x1a"},
        {"Ctrl-D on an empty line is the end", "\x1b[100;5u", "\x04"},
        {"Ctrl-U kills, Ctrl-W erases a word", "12 34\x1b[119;5u5\x1b[117;5u6\r", "12 34\x17" "5\x15" "6\r"},
        {"Ctrl-V then Ctrl-C: a character", "1\x1b[118;5u\x1b[99;5u\r", "1\x16\x03\r"},
        {"Ctrl-A is text, shown as ^A", "1\x1b[97;5u2\r", "1\x01" "2\r"},
        {"Ctrl-2 is NUL, Ctrl-6 30, Ctrl-- 31", "\x1b[50;5u\x1b[54;5u\x1b[45;5u\r", std::string("\0\x1e\x1f\r", 4)},
        {"Enter ends the line", "42\x1b[13u", "42\r"},
        {"Ctrl-Enter and Shift-Enter too", "4\x1b[13;5u2\x1b[13;2u", "4\r2\r"},
        {"Backspace erases", "25\x1b[127u1\r", "25\x7f" "1\r"},
        {"Ctrl-Backspace erases too", "25\x1b[127;5u1\r", "25\x7f" "1\r"},
        {"Escape is text", "1\x1b[27u2\r", "1\x1b" + std::string(1, pause) + "2\r"},
        {"Tab is a tab, Shift-Tab its sequence as text", "1\x1b[9u2\x1b[9;2u\r", "1\t2\x1b[Z\r"},
        {"a letter reported as a key", "\x1b[49u\x1b[97u\x1b[97;2u\r", "1aA\r"},
        {"... shifted, by the shifted key reported", "\x1b[49:33;2u\r", "!\r"},
        {"... a character beyond ASCII", "\x1b[252u\r", "\xc3\xbc\r"},
        {"Alt with a letter: Escape, then the letter", "1\x1b[120;3u\r", "1\x1bx\r"},
        {"Alt with Enter: Escape, then the line's end", "1\x1b[13;3u", "1\x1b\r"},
        {"Alt with Backspace: Escape, then the erase", "12\x1b[127;3u\r", "12\x1b\x7f\r"},
        {"the keypad's digits and Enter", "\x1b[57400u\x1b[57412u\x1b[57414u", "1-\r"},
        {"the keypad's cursor keys, their sequences as text", "1\x1b[57417u\x1b[57423;5u\x1b[57426u\r",
         "1\x1b[D\x1b[1;5H\x1b[3~\r"},
        {"a release, a modifier alone, F13: nothing", "1\x1b[97;1:3u\x1b[57441;2u\x1b[57376u2\r", "12\r"},
        {"a repeat is the key again", "1\x1b[97;1:2u\r", "1a\r"},
    };
    // A terminal's line mode, and the page's editing, where controls are no
    // text and a key that begins with Escape edits nothing.
    for (const LineDiscipline::Keys& older : {line_mode_keys(), page_keys()}) {
        LineDiscipline::Keys protocol = older;
        protocol.protocol_forms = true;
        for (const Alike& c : cases) {
            SCOPED_TRACE(std::string(c.what) +
                         (older.controls_are_text ? ", in a terminal's line mode" : ", on the page"));
            const Typed fast = type(c.protocol, 0, protocol);
            const Typed slow = type(c.older, 0, older);
            EXPECT_EQ(fast.lines, slow.lines);
            EXPECT_EQ(fast.echo, slow.echo);
        }
    }
    LineDiscipline::Keys protocol = line_mode_keys();
    protocol.protocol_forms = true;
    // Where the terminal spoke no protocol, such a sequence is a key's bytes, text.
    EXPECT_EQ(type("1\x1b[99;5u\r", 0, line_mode_keys()).lines, std::vector<std::string>{"1\x1b[99;5u\n"});
    EXPECT_EQ(type("1\x1b[99;5u", 0, protocol).lines, std::vector<std::string>{"<interrupt>"});
}

// The page sends its keys in the protocol's forms while a line is read too:
// Escape and Alt's keys at once, without a pause, and as its older forms
// they edit nothing; the literal key makes Escape a character.
TEST(LineDiscipline, OnThePageKeysInTheProtocolsFormsEditAsTheirOlderForms)
{
    LineDiscipline::Keys page = page_keys();
    page.protocol_forms = true;
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"1\x1b[27u2\r", {"12\n"}},
        {"1\x1b[120;3u\x1b[13;3u2\x1b[13;5u", {"12\n"}},
        {"45\x1b[127;5u2\x1b[57414u", {"42\n"}},
        {"4\x1b[57417;5u\x1b[57400u\r", {"41\n"}},
        {"1\x1b[118;5u\x1b[27u\r", {"1\x1b\n"}},
        {"4\x1b[99;5u", {"<interrupt>"}},
        {"\x1b[100;5u", {"<end>"}},
    };
    for (const auto& [keys, lines] : cases) {
        SCOPED_TRACE(keys);
        EXPECT_EQ(type(keys, 0, page).lines, lines);
    }
}

TEST(LineDiscipline, AnEndOfLineKeyEndsTheLineAndStaysInIt)
{
    LineDiscipline::Keys keys = line_mode_keys();
    keys.end_of_line = ';';
    keys.other_end_of_line = 0x0f;
    const Typed typed = type("12;3\x0f", 0, keys);
    EXPECT_EQ(typed.lines, (std::vector<std::string>{"12;", "3\x0f"}));
    EXPECT_EQ(typed.echo, "12;3^O");
}

// What the terminal reports is no key: dropped whole, in the page's editing
// and in a terminal's line mode alike, and the keys around it are kept.
TEST(LineDiscipline, NoReportIsEverTextInALine)
{
    const std::pair<const char*, std::string> reports[] = {
        {"colour, BEL", "\x1b]11;rgb:0000/0000/0000\x07"},
        {"colour, ST", "\x1b]11;rgb:0000/0000/0000\x1b\\"},
        {"DECRQSS", "\x1bP1$r0m\x1b\\"},
        {"kitty graphics", "\x1b_Gi=1;OK\x1b\\"},
        {"PM", "\x1b^1;2\x07"},
        {"mouse, X10", "\x1b[M #!"},
        {"mouse, X10 with a DEL in it", "\x1b[M \x7f!"},
        {"mouse, 1005", "\x1b[M \xc2\xa0\xc3\x80"},
        {"mouse, 1006", "\x1b[<0;12;7M"},
        {"mouse, 1015", "\x1b[32;10;5M"},
        {"cursor position", "\x1b[12;40R"},
        {"device attributes", "\x1b[?64;1;2;6;9;15;18;21;22c"},
        {"focus in", "\x1b[I"},
        {"a paste's markers, around its text", "\x1b[200~3\x1b[201~"},
    };
    for (const bool line_mode : {false, true}) {
        for (const auto& [what, report] : reports) {
            SCOPED_TRACE(std::string(what) + (line_mode ? ", in a terminal's line mode" : ", in the page's"));
            const std::string pasted = report.find("200~") != std::string::npos ? "3" : "";
            const Typed typed = type("1" + report + "2\r", 0, line_mode ? line_mode_keys() : LineDiscipline::linux_keys);
            EXPECT_EQ(typed.lines, std::vector<std::string>{"1" + pasted + "2\n"});
            EXPECT_EQ(typed.echo, "1" + pasted + "2\r\n");
        }
    }
}

// A line the terminal's own line mode read: its reports taken out, whole,
// and every other byte kept where it stood.
TEST(LineDiscipline, ReportsAreTakenOutOfALineTheTerminalRead)
{
    const std::pair<std::string, std::string> cases[] = {
        {"1\x1b]11;rgb:0000/0000/0000\x07" "2\n", "12\n"},
        {"1\x1b]11;rgb:0000/0000/0000\x1b\\2\n", "12\n"},
        {"\x1b[M #!5\n", "5\n"},
        {"\x1b[M \xc2\xa0\xc3\x80" "5\n", "5\n"},
        {"1\x1b[12;40R\x1b[I2\n", "12\n"},
        {"\x1b[200~ab\x1b[201~\n", "ab\n"},
        {"1\x1b[A\x1b[1;5D\x1bOP2\n", "1\x1b[A\x1b[1;5D\x1bOP2\n"},
        {"1\x1b\x1b[A\x1b\n", "1\x1b\x1b[A\x1b\n"},
        {"\x1bx\x1b\t\x1b\x7f\n", "\x1bx\x1b\t\x1b\x7f\n"},
        {"\x1b]11;rgb\x01" "2\n", "\x01" "2\n"},
        {"1\x1b", "1\x1b"},
        {"1\x1b[I", "1"},
        {"", ""},
    };
    for (const auto& [read, kept] : cases) {
        SCOPED_TRACE(read);
        std::string line = read;
        line.resize(pcdialoge::drop_reports(line.data(), line.size()));
        EXPECT_EQ(line, kept);
    }
}

TEST(LineDiscipline, ALineHasABoundedLengthAndTheBellRingsBeyondIt)
{
    const std::string full(LineDiscipline::longest_line, 'x');
    Typed typed = type(full + "yz\r");
    ASSERT_EQ(typed.lines.size(), 1u);
    EXPECT_EQ(typed.lines[0], full + "\n");
    EXPECT_EQ(typed.echo, full + "\a\a\r\n");
    // A character of two bytes needs room for both.
    typed = type(std::string(LineDiscipline::longest_line - 1, 'x') + "\xc3\xbc" "a\r");
    EXPECT_EQ(typed.lines[0], std::string(LineDiscipline::longest_line - 1, 'x') + "a\n");
    // After an erase there is room again.
    typed = type(full + "y\x7fz\r");
    EXPECT_EQ(typed.lines[0], full.substr(1) + "z\n");
}

} // namespace
