// The terminal's key sequences, decoded into the old PC's keys.
#include "console/key_sequences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds the parts to a decoder with a pause after each part longer than any
// wait, and returns every code the keys give, in order.
std::vector<int> decode(const std::vector<std::string>& parts, int erase = 127)
{
    pcdialoge::KeySequences keys(erase);
    std::vector<int> codes;
    auto take_all = [&] {
        pcdialoge::pc_keys::Key key = {};
        while (keys.take(key)) {
            for (unsigned i = 0; i < key.count; ++i)
                codes.push_back(key.codes[i]);
        }
    };
    for (const std::string& part : parts) {
        for (unsigned char byte : part) {
            keys.feed(byte);
            take_all();
        }
        while (keys.in_key()) // a pause longer than any wait
            keys.pause();
        take_all();
    }
    return codes;
}

struct Case {
    std::vector<std::string> parts; // a timeout follows each part
    std::vector<int> codes;
};

void check(const std::vector<Case>& cases, int erase = 127)
{
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& part : c.parts)
            shown += testing::PrintToString(part) + " ";
        SCOPED_TRACE(shown);
        EXPECT_EQ(decode(c.parts, erase), c.codes);
    }
}

TEST(KeyDecoder, PlainKeysGiveTheirCodes)
{
    check({
        {{"a"}, {97}},
        {{"nsow"}, {110, 115, 111, 119}},
        {{"\r"}, {13}},
        {{"\n"}, {10}},
        {{"\t"}, {9}},
        {{"\x03\x13\x11\x1a\x1c\x04\x16\x0f"}, {3, 19, 17, 26, 28, 4, 22, 15}},
        {{std::string(1, '\0')}, {0}},
        {{"\x7f"}, {8}}, // the erase key
        {{"\b"}, {8}},
    });
    check({{{"\x7f"}, {127}}, {{"\b"}, {8}}}, 8); // a terminal whose erase key is ^H
    check({{{"\x7f"}, {127}}}, -1);                // one that has none
}

TEST(KeyDecoder, Utf8CharactersGiveTheirCodePage437Codes)
{
    check({
        {{"\xc3\xbc\xc3\xb6\xc3\xa4"}, {129, 148, 132}},         // ü ö ä
        {{"\xc3\x9c\xc3\x96\xc3\x84\xc3\x9f"}, {154, 153, 142, 225}}, // Ü Ö Ä ß
        {{"\xc3\xa9"}, {130}},                                     // é
        {{"\xe2\x98\xba"}, {1}},                                   // ☺
        {{"\xc2\xa0"}, {255}},                                     // no-break space
        {{"\xe2\x82\xac"}, {63}},                                  // € is not in the code page
        {{"\xf0\x9f\x98\x80"}, {63}},                              // nor is an emoji
        {{"\xbc"}, {63}},                                          // a stray continuation byte
        {{"\xff\xc0\xf5"}, {63, 63, 63}},                          // bytes that lead nothing
        {{"\xe0\x80\x80"}, {63}},                                  // an overlong form
        {{"\xed\xa0\x80"}, {63}},                                  // a surrogate
        {{"\xc3", "a"}, {63, 97}},                                 // cut short by a pause
        {{"\xe2\x98" "a"}, {63, 97}},                              // cut short by another byte
        {{"\xc3\x1b[A"}, {63, 0, 72}},
        {{"\xc3\xc3\xbc"}, {63, 129}},                            // a lead after a lead
        {{"\xe2\xc3\xbc"}, {63, 129}},
        {{"\xf0\x9f\xc3\xbc"}, {63, 129}},
        {{"\xc0\xaf" "a\xc1\xbf" "a"}, {63, 63, 97, 63, 63, 97}},     // C0 and C1 lead nothing
        {{"\xe0\x9f\xbf" "a"}, {63, 97}},                          // overlong forms
        {{"\xf0\x8f\xbf\xbf" "a"}, {63, 97}},
        {{"\xf4\x90\x80\x80" "a"}, {63, 97}},                      // past U+10FFFF
        {{"\xc3\xbc\xbc\xc3\xa4"}, {129, 63, 132}},
    });
}

TEST(KeyDecoder, CursorAndEditingKeysGiveZeroAndTheirScanCode)
{
    check({
        {{"\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D"}, {0, 72, 0, 80, 0, 77, 0, 75}},
        {{"\x1bOA\x1bOB\x1bOC\x1bOD"}, {0, 72, 0, 80, 0, 77, 0, 75}},
        {{"\x1b[H\x1b[F\x1bOH\x1bOF"}, {0, 71, 0, 79, 0, 71, 0, 79}},
        {{"\x1b[1~\x1b[7~\x1b[4~\x1b[8~"}, {0, 71, 0, 71, 0, 79, 0, 79}},
        {{"\x1b[2~\x1b[3~\x1b[5~\x1b[6~"}, {0, 82, 0, 83, 0, 73, 0, 81}},
        {{"\x1b[Z"}, {0, 15}},
        {{"\x1b[Ax"}, {0, 72, 120}}, // the next key is read normally
    });
}

TEST(KeyDecoder, FunctionKeysInEveryForm)
{
    check({
        {{"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {0, 59, 0, 60, 0, 61, 0, 62}},                           // xterm
        {{"\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~"}, {0, 59, 0, 60, 0, 61, 0, 62, 0, 63}},   // VT220
        {{"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"}, {0, 59, 0, 60, 0, 61, 0, 62, 0, 63}},        // Linux
        {{"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"}, {0, 64, 0, 65, 0, 66, 0, 67, 0, 68}},
        {{"\x1b[23~\x1b[24~"}, {0, 133, 0, 134}},
        // Shift-F3 to Shift-F10 at the Linux console and rxvt; 27 and 30 are no key's
        {{"\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~"},
         {0, 86, 0, 87, 0, 88, 0, 89, 0, 90, 0, 91, 0, 92, 0, 93}},
        {{"\x1b[27~\x1b[30~\x1b[35~\x1b[25;5~"}, {0, 0, 0, 0, 0, 0, 0, 0}},
    });
}

TEST(KeyDecoder, ModifiedKeysGiveThePcCodesOfShiftCtrlAndAlt)
{
    check({
        {{"\x1b[1;2A"}, {0, 72}},    // Shift-Up is Up
        {{"\x1b[1;5D"}, {0, 115}},   // Ctrl-Left
        {{"\x1b[1;5C"}, {0, 116}},   // Ctrl-Right
        {{"\x1b[1;3A"}, {0, 152}},   // Alt-Up
        {{"\x1b[5;5~"}, {0, 132}},   // Ctrl-PgUp
        {{"\x1b[1;2P"}, {0, 84}},    // Shift-F1
        {{"\x1b[15;5~"}, {0, 98}},   // Ctrl-F5
        {{"\x1b[24;3~"}, {0, 140}},  // Alt-F12
        {{"\x1bO5P"}, {0, 94}},      // Ctrl-F1, old xterm form
    });
}

// The old PC's codes for each named key alone, with Shift, with Ctrl and with
// Alt, as the README lists them; and how xterm sends each key with a modifier.
struct NamedKey {
    const char* name;
    const char* before; // the sequence up to the modifier parameter
    char final_byte;
    int codes[4];
};

const NamedKey named_keys[] = {
    {"Up", "\x1b[1;", 'A', {72, 72, 141, 152}},          {"Down", "\x1b[1;", 'B', {80, 80, 145, 160}},
    {"Left", "\x1b[1;", 'D', {75, 75, 115, 155}},        {"Right", "\x1b[1;", 'C', {77, 77, 116, 157}},
    {"Home", "\x1b[1;", 'H', {71, 71, 119, 151}},        {"End", "\x1b[1;", 'F', {79, 79, 117, 159}},
    {"PgUp", "\x1b[5;", '~', {73, 73, 132, 153}},        {"PgDn", "\x1b[6;", '~', {81, 81, 118, 161}},
    {"Ins", "\x1b[2;", '~', {82, 82, 146, 162}},         {"Del", "\x1b[3;", '~', {83, 83, 147, 163}},
    {"F1", "\x1b[1;", 'P', {59, 84, 94, 104}},           {"F2", "\x1b[1;", 'Q', {60, 85, 95, 105}},
    {"F3", "\x1b[1;", 'R', {61, 86, 96, 106}},           {"F4", "\x1b[1;", 'S', {62, 87, 97, 107}},
    {"F5", "\x1b[15;", '~', {63, 88, 98, 108}},          {"F6", "\x1b[17;", '~', {64, 89, 99, 109}},
    {"F7", "\x1b[18;", '~', {65, 90, 100, 110}},         {"F8", "\x1b[19;", '~', {66, 91, 101, 111}},
    {"F9", "\x1b[20;", '~', {67, 92, 102, 112}},         {"F10", "\x1b[21;", '~', {68, 93, 103, 113}},
    {"F11", "\x1b[23;", '~', {133, 135, 137, 139}},      {"F12", "\x1b[24;", '~', {134, 136, 138, 140}},
};

TEST(KeyDecoder, EveryNamedKeyWithEveryModifierGivesThePcCode)
{
    // xterm's modifier parameter is 1 + Shift 1, Alt 2, Ctrl 4, Meta 8; the
    // PC knows one at a time: Ctrl before Alt (or Meta) before Shift. F3's
    // ESC [ 1 ; m R is a cursor position report unless m is 2-16.
    for (const NamedKey& key : named_keys) {
        const bool f3 = key.final_byte == 'R';
        for (int parameter = 1; parameter <= 16; ++parameter) {
            const int bits = parameter - 1;
            const int held = bits & 4 ? 2 : bits & (2 | 8) ? 3 : bits & 1 ? 1 : 0;
            const std::string sequence = key.before + std::to_string(parameter) + key.final_byte;
            SCOPED_TRACE(testing::Message() << key.name << " with parameter " << parameter);
            const std::vector<int> expected = f3 && parameter == 1 ? std::vector<int>{}
                                                                    : std::vector<int>{0, key.codes[held]};
            EXPECT_EQ(decode({sequence}), expected);
        }
        for (const char* parameter : {"0", "17", "99", "4294967298", "99999999999999999999"}) {
            SCOPED_TRACE(testing::Message() << key.name << " with parameter " << parameter);
            const std::vector<int> expected = f3 ? std::vector<int>{} : std::vector<int>{0, 0};
            EXPECT_EQ(decode({key.before + std::string(parameter) + key.final_byte}), expected);
        }
    }
}

TEST(KeyDecoder, KeyNumbersTooLargeForAnyKeyNameNone)
{
    check({
        {{"\x1b[4294967298~"}, {0, 0}}, // would be 2, Ins, in 32 bits
        {{"\x1b[4294967297;5~"}, {0, 0}},
        {{"\x1b[10001~"}, {0, 0}},
        {{"\x1b[2;4294967301~"}, {0, 0}}, // a modifier that would wrap to 5
    });
}

TEST(KeyDecoder, AltWithALetterOrDigitGivesZeroAndItsScanCode)
{
    check({
        {{"\x1bq\x1bp\x1b" "a\x1bl\x1bz\x1bm"}, {0, 16, 0, 25, 0, 30, 0, 38, 0, 44, 0, 50}},
        {{"\x1bQ"}, {0, 16}},
        {{"\x1b" "1\x1b" "9\x1b" "0"}, {0, 120, 0, 128, 0, 129}},
        {{"\x1bO"}, {0, 24}}, // Alt-O: nothing followed in time
    });
}

TEST(KeyDecoder, EscapeAloneIsDecidedByThePause)
{
    check({
        {{"\x1b"}, {27}},
        {{"\x1b", "a"}, {27, 97}},
        {{"\x1b\x1b"}, {27, 27}},
        {{"\x1b\x1b[A"}, {27, 0, 72}},
        {{"\x1b", "[A"}, {27, 91, 65}},
    });
}

TEST(KeyDecoder, EscapeBeforeAControlByteIsAltWithEnterBackspaceTabOrEscapeAlone)
{
    check({
        {{"\x1b\r"}, {0, 28}},    // Alt-Enter
        {{"\x1b\x7f"}, {0, 14}},  // Alt-Backspace: Escape and the erase byte
        {{"\x1b\t"}, {0, 165}},   // Alt-Tab
        {{"\x1b\x03"}, {27, 3}},  // Escape, then Ctrl-C: no byte is lost
        {{"\x1b\x01"}, {27, 1}},
        {{"\x1b\n"}, {27, 10}},
        {{"\x1b\b"}, {27, 8}},    // ^H is no erase byte here
        {{std::string("\x1b\0", 2)}, {27, 0}},
        {{"\x1b\x03\r"}, {27, 3, 13}},
        {{"\x1b\x1b\r"}, {27, 0, 28}},
    });
    check({{{"\x1b\b"}, {0, 14}}, {{"\x1b\x7f"}, {27, 127}}}, 8); // a terminal whose erase key is ^H
}

TEST(KeyDecoder, AnUnlistedSequenceIsOneKeyAndNoneOfItsBytesLeaks)
{
    check({
        {{"\x1b[202~"}, {0, 0}},
        {{"\x1b[1;2c"}, {0, 0}},
        {{"\x1b[1;2;3A"}, {0, 0}},
        {{"\x1b[1;17A\x1b[1;0A\x1b[1;A\x1b[2;5A"}, {0, 0, 0, 0, 0, 0, 0, 0}}, // no such modifier or key
        {{"\x1b[E\x1b[G"}, {0, 0, 0, 0}},
        {{"\x1bOp"}, {0, 0}},
        {{"\x1b,"}, {0, 0}},
        {{"\x1b\xc3\xbc"}, {0, 0}},
        {{"\x1b["}, {0, 0}},
        {{"\x1b[1"}, {0, 0}},
        {{"\x1b[["}, {0, 0}},
        {{"\x1b[[Z"}, {0, 0}},
        {{"\x1b[99999999999999~"}, {0, 0}},
        {{"\x1b[" + std::string(100000, '1') + "~"}, {0, 0}},
        {{"\x1b[1\x03"}, {0, 0, 3}},       // a control byte ends it and is a key
        {{"\x1b[\x1b[A"}, {0, 0, 0, 72}},   // so does the next Escape
        {{"\x1bO\x1bOP"}, {0, 0, 0, 59}},
    });
}

TEST(KeyDecoder, AByteIsRefusedWhileKeysWaitToBeTaken)
{
    // Fed many bytes at once, the decoder takes one only when the keys before are taken.
    pcdialoge::KeySequences keys(127);
    EXPECT_TRUE(keys.feed('\x1b'));
    EXPECT_TRUE(keys.feed('\x03')); // Escape alone, and Ctrl-C: two keys from one byte
    EXPECT_FALSE(keys.feed('a'));
    pcdialoge::pc_keys::Key key = {};
    ASSERT_TRUE(keys.take(key));
    EXPECT_EQ(key.codes[0], 27);
    EXPECT_FALSE(keys.feed('a'));
    ASSERT_TRUE(keys.take(key));
    EXPECT_EQ(key.codes[0], 3);
    EXPECT_TRUE(keys.feed('a'));
    ASSERT_TRUE(keys.take(key));
    EXPECT_EQ(key.codes[0], 'a');
    EXPECT_FALSE(keys.take(key));
}

TEST(KeyDecoder, WhatTheTerminalReportsIsNoKeyAndLeavesNoByte)
{
    const std::string long_body(100000, 'x');
    check({
        {{"\x1b[M !!n"}, {110}},                          // the old mouse report: exactly three bytes
        {{"\x1b[M\x1b\x1b\x1bn"}, {110}},                 // whatever the three are
        {{"\x1b[M\xc2\xa0\xc3\x80\xdf\xbfn"}, {110}},        // 1005: each in UTF-8, two bytes from 128
        {{"\x1b[M #\xc4\xa0n"}, {110}},
        {{"\x1b[M\xc2!\xc3\xa0n"}, {110}},                // a lead that is one of the old three
        {{"\x1b[M !\xc3n"}, {110}},
        {{"\x1b[32;10;5M\x1b[35;200;100Mn"}, {110}},       // 1015
        {{"\x1b[<0;12;7M\x1b[<0;12;7mn"}, {110}},          // SGR press and release
        {{"\x1b[I\x1b[On"}, {110}},                        // focus in and out
        {{"\x1b[12;40R\x1b[1;1R\x1b[1;17R\x1b[2;5Rn"}, {110}}, // cursor position reports
        {{"\x1b[?12;40;1Rn"}, {110}},                     // ... with the page
        {{"\x1b[?64;1;2;6;9;15;18;21;22c\x1b[>41;367;0cn"}, {110}}, // device attributes
        {{"\x1b[?1004;2$y\x1b[4;2$yn"}, {110}},            // mode reports
        {{"\x1b[8;24;80t\x1b[4;600;800t\x1b[1tn"}, {110}}, // window reports
        {{"\x1b[?0un"}, {110}},                           // the kitty keyboard reply
        {{"\x1b]11;rgb:0000/0000/0000\x07n"}, {110}},      // a colour answer, ended by BEL
        {{"\x1b]11;rgb:0000/0000/0000\x1b\\n"}, {110}},    // ... or by ESC backslash
        {{"\x1b]lxterm\x1b\\\x1b]Licon\x1b\\n"}, {110}},   // title and icon label
        {{"\x1bP1$r0m\x1b\\\x1bP>|xterm(388)\x1b\\\x1bP!|00000000\x1b\\\x1bP1+r544e\x1b\\n"}, {110}}, // DCS
        {{"\x1b_Gi=1;OK\x1b\\\x1b^1\x07\x1bX1\x07n"}, {110}}, // APC, PM, SOS
        {{"\x1b]\x07n"}, {110}},                           // empty
        {{"\x1b]1\xc3\xbc\x07n"}, {110}},                    // a title with an umlaut
        {{"\x1b[200~ab\r\x1b[201~"}, {97, 98, 13}},        // a paste is the keys between its markers
        {{"\x1b]1abc\x1b[A"}, {0, 72}},                    // an Escape that is not the end begins a key
        {{"\x1b]1abc\rn"}, {13, 110}},                     // so does a control byte
        {{"\x1b]1" + long_body + "\x07n"}, {110}},         // a string of any length
        {{"\x1bP1" + long_body + "\x1b\\n"}, {110}},
    });
}

TEST(KeyDecoder, ReportsAndKeysThatShareAFinalByteAreToldByTheirParameters)
{
    check({
        {{"\x1b[1;5R"}, {0, 96}},   // Ctrl-F3, not the cursor at row 1, column 5
        {{"\x1b[1;2R"}, {0, 86}},   // Shift-F3
        {{"\x1b[R"}, {0, 61}},      // F3
        {{"\x1b[5R"}, {0, 0}},      // one number: no report, no key
        {{"\x1b[1;2;3R"}, {0, 0}},
        {{"\x1b[M"}, {}},           // the old mouse report, cut short
        {{"\x1b[5M\x1b[1;5M"}, {0, 0, 0, 0}}, // no 1015 report: fewer than three numbers
        {{"\x1b[5I\x1b[1;5O"}, {0, 0, 0, 0}},
        {{"\x1b[2$"}, {0, 0}},      // cut short by the pause
        {{"\x1b[2$~"}, {0, 0}},
        {{"\x1bOI\x1bOR"}, {0, 0, 0, 61}}, // SS3 sends no reports
    });
}

TEST(KeyDecoder, AltKeysThatBeginAStringStayKeysWhenNoAnswerFollows)
{
    check({
        {{"\x1bPn"}, {0, 25, 110}},       // Alt-Shift-P and n, in one burst
        {{"\x1bXn"}, {0, 45, 110}},       // Alt-Shift-X
        {{"\x1b]n\x1b_n\x1b^n"}, {0, 0, 110, 0, 0, 110, 0, 0, 110}},
        {{"\x1b_1"}, {0, 0, 49}},         // APC answers begin with G
        {{"\x1bP\x1b[A"}, {0, 25, 0, 72}},
        {{"\x1bP\r"}, {0, 25, 13}},
        {{"\x1bP1nnnn"}, {}},            // ambiguous: an answer begun, cut short
        {{"\x1bP1nn\r"}, {13}},          // ... which a control byte ends
    });
}

TEST(KeyDecoder, AReportCutShortByAPauseIsDroppedAndTypedAltKeysStayKeys)
{
    check({
        {{"\x1b[M", "n"}, {110}},
        {{"\x1b[M !", "n"}, {110}},
        {{"\x1b[M !\xc3", "n"}, {110}},
        {{"\x1b]11;rgb", "n"}, {110}},
        {{"\x1b]11;rgb\x1b", "n"}, {110}},
        {{"\x1b[?1;2", "n"}, {110}},
        {{"\x1b[12;4", "n"}, {0, 0, 110}}, // no sign of a report yet: a key cut short
        {{"\x1bP", "n"}, {0, 25, 110}}, // Alt-Shift-P, as typed
        {{"\x1bX", "n"}, {0, 45, 110}}, // Alt-Shift-X
        {{"\x1b_", "\x1b^", "\x1b]"}, {0, 0, 0, 0, 0, 0}},
    });
}

TEST(KeyDecoder, SequencesAndStringsBegunWaitLongerThanEscape)
{
    using pcdialoge::KeySequences;
    const struct {
        const char* begun;
        int patience;
    } cases[] = {
        {"\x1b", pcdialoge::sequence_timeout_ms},    {"\x1bO", pcdialoge::sequence_timeout_ms},
        {"\xc3", pcdialoge::sequence_timeout_ms},    {"\x1b[", pcdialoge::report_timeout_ms},
        {"\x1b[1;", pcdialoge::report_timeout_ms},   {"\x1b[M ", pcdialoge::report_timeout_ms},
        {"\x1b[[", pcdialoge::report_timeout_ms},    {"\x1bP", pcdialoge::sequence_timeout_ms},
        {"\x1b]1", pcdialoge::report_timeout_ms},    {"\x1b]1\x1b", pcdialoge::sequence_timeout_ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.begun)));
        KeySequences keys(127);
        for (const char* b = c.begun; *b; ++b)
            keys.feed(static_cast<unsigned char>(*b));
        EXPECT_TRUE(keys.in_key());
        EXPECT_EQ(keys.patience_ms(), c.patience);
    }
    EXPECT_LT(pcdialoge::sequence_timeout_ms * 10, pcdialoge::report_timeout_ms + 1);
}

TEST(KeyDecoder, APasteIsUnfinishedUntilItsClosingMarker)
{
    pcdialoge::KeySequences keys(127);
    pcdialoge::pc_keys::Key key = {};
    for (unsigned char b : std::string("\x1b[200~a"))
        keys.feed(b);
    EXPECT_TRUE(keys.take(key));
    EXPECT_FALSE(keys.in_key());
    EXPECT_TRUE(keys.unfinished());
    for (unsigned char b : std::string("b\x1b[201~"))
        keys.feed(b), keys.take(key);
    EXPECT_FALSE(keys.unfinished());
}

} // namespace
