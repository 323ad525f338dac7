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

} // namespace pcdialoge::pc_keys
