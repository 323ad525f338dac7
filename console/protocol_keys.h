// The key events of the keyboard protocol that kitty defined (keys as
// `CSI code ; modifiers u`), turned into the old PC's keys.
#pragma once

#include "console/pc_keys.h"

namespace pcdialoge::protocol_keys {

// One key event: the key's code (the unshifted character, or one of the
// protocol's numbers of the keys without one), the key at its place on the
// PC's layout (0 when the terminal does not say), and the modifier
// parameter (1 + Shift 1, Alt 2, Ctrl 4, Super 8, Hyper 16, Meta 32, Caps
// Lock 64, Num Lock 128).
struct Event {
    unsigned code;
    unsigned base;
    unsigned modifiers;
};

// The PC's key of a key pressed; false for a key that is none of the
// program's (a modifier or lock key pressed alone, Alt with a keypad digit).
bool key_of(const Event& event, pc_keys::Key& key);

// The protocol's code of the keypad's 5 without Num Lock, which terminals
// also send as CSI E.
constexpr unsigned keypad_begin = 57427;

} // namespace pcdialoge::protocol_keys
