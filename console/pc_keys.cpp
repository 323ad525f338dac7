#include "console/pc_keys.h"

namespace pcdialoge::pc_keys {

// By named key: alone, with Shift, with Ctrl, with Alt.
static constexpr unsigned char named_scan[22][4] = {
    {71, 71, 119, 151},   // Home
    {72, 72, 141, 152},   // Up
    {73, 73, 132, 153},   // PgUp
    {75, 75, 115, 155},   // Left
    {77, 77, 116, 157},   // Right
    {79, 79, 117, 159},   // End
    {80, 80, 145, 160},   // Down
    {81, 81, 118, 161},   // PgDn
    {82, 82, 146, 162},   // Ins
    {83, 83, 147, 163},   // Del
    {59, 84, 94, 104},    // F1
    {60, 85, 95, 105},    // F2
    {61, 86, 96, 106},    // F3
    {62, 87, 97, 107},    // F4
    {63, 88, 98, 108},    // F5
    {64, 89, 99, 109},    // F6
    {65, 90, 100, 110},   // F7
    {66, 91, 101, 111},   // F8
    {67, 92, 102, 112},   // F9
    {68, 93, 103, 113},   // F10
    {133, 135, 137, 139}, // F11
    {134, 136, 138, 140}, // F12
};

unsigned char scan_code(Named key, Modifier modifier)
{
    return named_scan[static_cast<unsigned>(key)][static_cast<unsigned>(modifier)];
}

unsigned char alt_scan(unsigned char character)
{
    // The letter keys' scan codes run along the keyboard's rows.
    static constexpr char rows[] = "qwertyuiop\0\0\0\0asdfghjkl\0\0\0\0\0zxcvbnm";
    if (character >= '1' && character <= '9')
        return static_cast<unsigned char>(120 + character - '1');
    if (character == '0')
        return 129;
    const unsigned char lower = character | 0x20;
    if (lower < 'a' || lower > 'z')
        return 0;
    for (unsigned i = 0; i < sizeof rows - 1; ++i) {
        if (rows[i] == static_cast<char>(lower))
            return static_cast<unsigned char>(16 + i);
    }
    return 0;
}

unsigned char alt_key_scan(unsigned char character)
{
    if (const unsigned char scan = alt_scan(character))
        return scan;
    switch (character) {
    case '-': return 130;
    case '=': return 131;
    case '[': return 26;
    case ']': return 27;
    case ';': return 39;
    case '\'': return 40;
    case '`': return 41;
    case '\\': return 43;
    case ',': return 51;
    case '.': return 52;
    case '/': return 53;
    default: return 0;
    }
}

Key ctrl_key(unsigned char character)
{
    const unsigned char lower = character | 0x20;
    if (lower >= 'a' && lower <= 'z')
        return single(static_cast<unsigned char>(lower - 'a' + 1));
    switch (character) {
    case '[': return single(27);
    case '\\': return single(28);
    case ']': return single(29);
    case '6': return single(30);
    case '-': return single(31);
    case '2': return extended(3);
    case ' ': return single(' ');
    default: return unlisted;
    }
}

// By keypad key: alone, with Ctrl, with Alt (0: no key); a scan code where
// the character is 0. Ctrl with a digit is Ctrl with the key the digit stands
// for without Num Lock (Ctrl-5, the key without one, has a code of its own).
namespace {
struct PadCodes {
    unsigned char alone, ctrl_scan, alt_scan;
};
} // namespace

static constexpr PadCodes pad_codes[] = {
    {'0', 146, 0}, {'1', 117, 0}, {'2', 145, 0}, {'3', 118, 0}, {'4', 115, 0}, {'5', 143, 0},
    {'6', 116, 0}, {'7', 119, 0}, {'8', 141, 0}, {'9', 132, 0}, {'.', 147, 0}, {'/', 149, 164},
    {'*', 150, 55}, {'-', 142, 74}, {'+', 144, 78}, {'\r', 0, 166},
};

Key keypad_key(Pad key, Modifier modifier)
{
    const PadCodes& codes = pad_codes[static_cast<unsigned>(key)];
    switch (modifier) {
    case Modifier::ctrl:
        return key == Pad::enter ? single(10) : extended(codes.ctrl_scan);
    case Modifier::alt:
        return codes.alt_scan ? extended(codes.alt_scan) : unlisted;
    default:
        return single(codes.alone);
    }
}

} // namespace pcdialoge::pc_keys
