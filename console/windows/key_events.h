// The Windows console's key events, turned into the old PC's keys.
//
// The console tells keys apart by itself: each key-down event names a
// virtual key, the modifiers held and the character typed, if any. Written
// without <windows.h>, with the console's own numbers, so that it is tested
// on any machine.
#pragma once

#include "console/pc_keys.h"

#include <cstdint>

namespace pcdialoge::windows {

// A KEY_EVENT_RECORD's fields.
struct KeyEvent {
    bool down;
    std::uint16_t repeat_count;
    std::uint16_t virtual_key;
    char16_t character; // UTF-16 code unit; 0 for none
    std::uint32_t control_state;
};

// The modifier bits of control_state.
namespace control_bits {
constexpr std::uint32_t right_alt = 0x0001;
constexpr std::uint32_t left_alt = 0x0002;
constexpr std::uint32_t right_ctrl = 0x0004;
constexpr std::uint32_t left_ctrl = 0x0008;
constexpr std::uint32_t shift = 0x0010;
constexpr std::uint32_t enhanced_key = 0x0100; // of Enter: the keypad's
} // namespace control_bits

// The key one event gives, and how many times: its repeat count; 0 when it
// gives none (a key released, a modifier or lock key alone, the second half
// of a character outside the Basic Multilingual Plane).
unsigned keys_of(const KeyEvent& event, pc_keys::Key& key);

} // namespace pcdialoge::windows
