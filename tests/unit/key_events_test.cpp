// The Windows console's key events as the old PC's keys.
#include "console/windows/key_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pcdialoge::windows::KeyEvent;
namespace control_bits = pcdialoge::windows::control_bits;

// The names for Alt and Ctrl set the left key's bit. The right-hand bits are written out in single
// rows, Alt-M and Ctrl-Right among them, so that both sides of the keyboard are tried.
constexpr std::uint32_t alt = control_bits::left_alt, ctrl = control_bits::left_ctrl, shift = control_bits::shift;
// Holds an Alt bit and a Ctrl bit at once, so the state alone looks like Ctrl-Alt; the character
// has to decide. Q with u'q' and alt is the pair 0, 16, while Q with u'@' and alt_gr is the single
// code 64.
constexpr std::uint32_t alt_gr = control_bits::right_alt | control_bits::left_ctrl; // as Windows reports AltGr

// One row of the table, filled by position, so the order of the members matters to every row
// below.
struct Case {
    const char* what;
    KeyEvent event;
    // A key is either one code or a 0 followed by a second code. A pair of zeros is still a key,
    // unlike an empty list.
    std::vector<int> codes; // of one key; empty for none
    // Repeats of the whole key, not the number of its codes: F5 held for two repeats has codes {0,
    // 63} and count 2, not four codes.
    unsigned count;         // how many times
};

// Builds a key press. State and repeat come last because most rows leave them at their defaults; a
// release has to be written out as a KeyEvent, with false first.
KeyEvent down(std::uint16_t virtual_key, char16_t character, std::uint32_t state = 0, std::uint16_t repeat = 1)
{
    // The event takes the repeat before the virtual key, unlike the parameters above. Both are
    // 16-bit numbers, so exchanging them would compile and merely give wrong events.
    return {true, repeat, virtual_key, character, state};
}

// Neighbouring rows often differ in one input to pin down what decides. Ctrl with 0xbd gives 31
// with or without its character. Virtual key 0x0c gives {0, 0} alone, {0, 143} with Ctrl and
// nothing with Alt. A character the code page lacks becomes 63, and of a surrogate pair only the
// first half does, so the pair gives one key and not two.
const Case cases[] = {
    {"a letter", down('A', u'a'), {'a'}, 1},
    {"a capital", down('A', u'A', shift), {'A'}, 1},
    {"a key held: three repeats", down('N', u'n', 0, 3), {'n'}, 3},
    {"a key released", {false, 1, 'A', u'a', 0}, {}, 0},
    {"Enter", down(0x0d, u'\r'), {13}, 1},
    {"Backspace", down(0x08, u'\b'), {8}, 1},
    {"Tab", down(0x09, u'\t'), {9}, 1},
    {"Escape, with its character", down(0x1b, 27), {27}, 1},
    {"Escape, without one", down(0x1b, 0), {27}, 1},
    {"Ctrl-A", down('A', 1, ctrl), {1}, 1},
    {"Ctrl-C is a key", down('C', 3, ctrl), {3}, 1},
    {"Ctrl-Z", down('Z', 26, ctrl), {26}, 1},
    {"Shift-Tab", down(0x09, u'\t', shift), {0, 15}, 1},
    {"Alt-Q", down('Q', u'q', alt), {0, 16}, 1},
    {"Alt-X", down('X', u'x', alt), {0, 45}, 1},
    {"Alt-M, the right Alt", down('M', u'm', control_bits::right_alt), {0, 50}, 1},
    {"Alt-1", down('1', u'1', alt), {0, 120}, 1},
    {"Alt-0", down('0', u'0', alt), {0, 129}, 1},
    {"Alt-Enter", down(0x0d, u'\r', alt), {0, 28}, 1},
    {"Alt-Backspace", down(0x08, u'\b', alt), {0, 14}, 1},
    {"Alt-Tab", down(0x09, u'\t', alt), {0, 165}, 1},
    {"Alt with a sign the PC gave a code", down(0xbd, u'-', alt), {0, 130}, 1},
    {"Alt-/", down(0xbf, u'/', alt), {0, 53}, 1},
    {"Alt with a sign the PC gave none", down(0xde, u'\u00e4', alt), {0, 0}, 1},
    {"Alt-Escape", down(0x1b, 27, alt), {0, 1}, 1},
    {"Ctrl-Enter", down(0x0d, u'\n', ctrl), {10}, 1},
    {"Ctrl-Backspace", down(0x08, 0x7f, ctrl), {127}, 1},
    {"Ctrl-Tab", down(0x09, 0, ctrl), {0, 148}, 1},
    {"Ctrl-2", down('2', 0, ctrl), {0, 3}, 1},
    {"Ctrl-6", down('6', 0x1e, ctrl), {30}, 1},
    {"Ctrl--", down(0xbd, 0x1f, ctrl), {31}, 1},
    {"Ctrl--, as wine gives it, without a character", down(0xbd, 0, ctrl), {31}, 1},
    {"Ctrl-], the same", down(0xdd, 0, ctrl), {29}, 1},
    {"Ctrl-3, no code on the PC", down('3', 0, ctrl), {0, 0}, 1},
    {"keypad 5", down(0x65, u'5'), {'5'}, 1},
    {"keypad +", down(0x6b, u'+'), {'+'}, 1},
    {"Ctrl-keypad 5", down(0x65, 0, ctrl), {0, 143}, 1},
    {"Ctrl-keypad 5 without Num Lock", down(0x0c, 0, ctrl), {0, 143}, 1},
    {"Ctrl-keypad 8", down(0x68, 0, ctrl), {0, 141}, 1},
    {"Ctrl-keypad /", down(0x6f, 0, ctrl), {0, 149}, 1},
    {"Ctrl-keypad *", down(0x6a, 0, ctrl), {0, 150}, 1},
    {"Ctrl-keypad -", down(0x6d, 0, ctrl), {0, 142}, 1},
    {"Ctrl-keypad +", down(0x6b, 0, ctrl), {0, 144}, 1},
    {"Alt-keypad +", down(0x6b, u'+', alt), {0, 78}, 1},
    {"Alt-keypad -", down(0x6d, u'-', alt), {0, 74}, 1},
    {"Alt-keypad *", down(0x6a, u'*', alt), {0, 55}, 1},
    {"Alt-keypad /", down(0x6f, u'/', alt), {0, 164}, 1},
    {"Alt-keypad 1: a character's number, no key", down(0x61, 0, alt), {}, 0},
    {"Alt-keypad 5 without Num Lock: the same", down(0x0c, 0, alt), {}, 0},
    {"keypad Enter", down(0x0d, u'\r', control_bits::enhanced_key), {13}, 1},
    {"Ctrl-keypad Enter", down(0x0d, u'\n', ctrl | control_bits::enhanced_key), {10}, 1},
    {"Alt-keypad Enter", down(0x0d, u'\r', alt | control_bits::enhanced_key), {0, 166}, 1},
    {"Up", down(0x26, 0), {0, 72}, 1},
    {"Down, Left, Right", down(0x28, 0), {0, 80}, 1},
    {"Shift-Up is Up", down(0x26, 0, shift), {0, 72}, 1},
    {"Ctrl-Left", down(0x25, 0, ctrl), {0, 115}, 1},
    {"Ctrl-Right", down(0x27, 0, control_bits::right_ctrl), {0, 116}, 1},
    {"Alt-Up", down(0x26, 0, alt), {0, 152}, 1},
    {"Home, End, PgUp, PgDn", down(0x24, 0), {0, 71}, 1},
    {"End", down(0x23, 0), {0, 79}, 1},
    {"PgUp", down(0x21, 0), {0, 73}, 1},
    {"Ctrl-PgUp", down(0x21, 0, ctrl), {0, 132}, 1},
    {"PgDn", down(0x22, 0), {0, 81}, 1},
    {"Ins", down(0x2d, 0), {0, 82}, 1},
    {"Del", down(0x2e, 0), {0, 83}, 1},
    {"Ctrl-Del", down(0x2e, 0, ctrl), {0, 147}, 1},
    {"F1", down(0x70, 0), {0, 59}, 1},
    {"F10", down(0x79, 0), {0, 68}, 1},
    {"F11", down(0x7a, 0), {0, 133}, 1},
    {"F12", down(0x7b, 0), {0, 134}, 1},
    {"Shift-F1", down(0x70, 0, shift), {0, 84}, 1},
    {"Ctrl-F5", down(0x74, 0, ctrl), {0, 98}, 1},
    {"Alt-F1", down(0x70, 0, alt), {0, 104}, 1},
    {"Alt-F12", down(0x7b, 0, alt), {0, 140}, 1},
    {"F5 held: two repeats", down(0x74, 0, 0, 2), {0, 63}, 2},
    {"ü", down(0xba, u'ü'), {129}, 1},
    {"Ä", down(0xde, u'Ä', shift), {142}, 1},
    {"ß", down(0xdb, u'ß'), {225}, 1},
    {"a character wine sends without a virtual key", down(0, u'ü'), {129}, 1},
    {"€ is not in the code page", down('E', u'€', alt_gr), {63}, 1},
    {"AltGr-Q is @, a character", down('Q', u'@', alt_gr), {64}, 1},
    {"a character outside the BMP: its first half", down(0, 0xd83d), {63}, 1},
    {"and its second half", down(0, 0xde00), {}, 0},
    {"Shift alone", down(0x10, 0, shift), {}, 0},
    {"Ctrl alone", down(0x11, 0, ctrl), {}, 0},
    {"Alt alone", down(0x12, 0, alt), {}, 0},
    {"the right Alt alone", down(0xa5, 0, control_bits::right_alt), {}, 0},
    {"Caps Lock", down(0x14, 0), {}, 0},
    {"Num Lock", down(0x90, 0), {}, 0},
    {"Scroll Lock", down(0x91, 0), {}, 0},
    {"the Windows key", down(0x5b, 0), {}, 0},
    {"a key the PC does not know (the keypad's centre)", down(0x0c, 0), {0, 0}, 1},
};

TEST(KeyEvents, EachEventGivesThePcKeyAsOftenAsItRepeats)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew and zeroed for each row, so that codes from the row before cannot pass for
        // this one's.
        pcdialoge::pc_keys::Key key = {};
        // The result comes in two parts: the return value says how often the key was pressed, and
        // the key itself is filled in through the second argument.
        const unsigned count = pcdialoge::windows::keys_of(c.event, key);
        EXPECT_EQ(count, c.count);
        // With no key reported, what stands in the key is not looked at; the row's empty list then
        // only documents the case.
        if (count > 0) {
            // Here key.count is the number of codes, not of repeats: for N held it is 1 while
            // count is 3. Comparing whole vectors checks the length too, so a lone 0 does not
            // match {0, 72}.
            EXPECT_EQ(std::vector<int>(key.codes, key.codes + key.count), c.codes);
        }
    }
}

} // namespace
