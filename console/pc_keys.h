// The codes that keys give on the old PC: one code for a key with a
// character, 0 and a scan code for a key without one. The one source of
// these codes, for every kind of keyboard input the layer reads.
#pragma once

namespace pcdialoge::pc_keys {

// One key: one code, or 0 and a scan code.
struct Key {
    unsigned char codes[2];
    unsigned char count;
};

constexpr Key single(unsigned char code)
{
    return {{code, 0}, 1};
}

constexpr Key extended(unsigned char scan)
{
    return {{0, scan}, 2};
}

// A key's codes, handed out one at a time: a key with two gives them in two calls.
class Codes {
public:
    bool empty() const { return taken_ == key_.count; }
    void hold(Key key)
    {
        key_ = key;
        taken_ = 0;
    }
    unsigned char take() { return key_.codes[taken_++]; }

private:
    Key key_ = {};
    unsigned char taken_ = 0;
};

// What a key the PC does not know gives: one key without a character.
constexpr Key unlisted = extended(0);

// The cursor, editing and function keys.
enum class Named : unsigned char {
    home, up, page_up, left, right, end, down, page_down, insert, del,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
};

// The function key F1 + offset (offset 0-11).
constexpr Named function_key(unsigned offset)
{
    return static_cast<Named>(static_cast<unsigned>(Named::f1) + offset);
}

// The modifier a named key is held with.
enum class Modifier : unsigned char { none, shift, ctrl, alt };

// The one modifier of those held that the PC knows: Ctrl counts before Alt,
// and Alt before Shift.
constexpr Modifier modifier_held(bool shift, bool ctrl, bool alt)
{
    return ctrl ? Modifier::ctrl : alt ? Modifier::alt : shift ? Modifier::shift : Modifier::none;
}

// Keys that give 0 and a scan code only with a modifier.
constexpr unsigned char shift_tab = 15;
constexpr unsigned char alt_backspace = 14;
constexpr unsigned char alt_enter = 28;
constexpr unsigned char alt_tab = 165;
constexpr unsigned char ctrl_tab = 148;

// The scan code of a named key with a modifier.
unsigned char scan_code(Named key, Modifier modifier);

// The scan code of Alt with a letter or digit; 0 for any other character.
unsigned char alt_scan(unsigned char character);

// The scan code of Alt with the key of an unshifted character on the PC's
// keyboard: a letter, a digit or one of - = [ ] ; ' ` \ , . /; 0 for any other.
unsigned char alt_key_scan(unsigned char character);

// What Ctrl with the key of an unshifted character gives: the letters 1-26,
// [ \ ] 27-29, 6 30, - 31, 2 the code 0 and 3, the space bar a blank; the
// other keys the PC gave nothing.
Key ctrl_key(unsigned char character);

// Alt with Escape.
constexpr unsigned char alt_escape = 1;

// The keypad's keys, with Num Lock on: its digits and marks.
enum class Pad : unsigned char {
    d0, d1, d2, d3, d4, d5, d6, d7, d8, d9, decimal, divide, multiply, subtract, add, enter,
};

// What a keypad key gives with a modifier. Ctrl with the digits gives the
// keys they stand for without Num Lock.
Key keypad_key(Pad key, Modifier modifier);

// Alt with a keypad digit is no key: the PC took the digits typed with Alt
// for a character's number, given when Alt is let go.
constexpr bool composes_character(Pad key, Modifier modifier)
{
    return modifier == Modifier::alt && key <= Pad::d9;
}

} // namespace pcdialoge::pc_keys
