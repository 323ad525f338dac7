#include "console/windows/key_events.h"

#include "console/codepage.h"
#include "console/control_codes.h"

#include <optional>

namespace pcdialoge::windows {

using pc_keys::extended;
using pc_keys::Key;
using pc_keys::Modifier;
using pc_keys::Named;
using pc_keys::Pad;
using pc_keys::single;

// Virtual-key codes of the console.
namespace vk {
constexpr std::uint16_t back = 0x08, tab = 0x09, clear = 0x0c, enter = 0x0d, shift = 0x10, control = 0x11, menu = 0x12,
                        capital = 0x14, escape = 0x1b, prior = 0x21, next = 0x22, end = 0x23, home = 0x24,
                        left = 0x25, up = 0x26, right = 0x27, down = 0x28, insert = 0x2d, del = 0x2e,
                        digit_0 = 0x30, digit_9 = 0x39, letter_a = 0x41, letter_z = 0x5a, left_win = 0x5b,
                        right_win = 0x5c, numpad_0 = 0x60, numpad_9 = 0x69, multiply = 0x6a, add = 0x6b,
                        subtract = 0x6d, decimal = 0x6e, divide = 0x6f, f1 = 0x70, f12 = 0x7b, numlock = 0x90, scroll = 0x91,
                        left_shift = 0xa0, right_menu = 0xa5, oem_minus = 0xbd, oem_4 = 0xdb, oem_5 = 0xdc,
                        oem_6 = 0xdd;
} // namespace vk

static bool is_modifier_or_lock(std::uint16_t key)
{
    return key == vk::shift || key == vk::control || key == vk::menu || key == vk::capital ||
           key == vk::numlock || key == vk::scroll || key == vk::left_win || key == vk::right_win ||
           (key >= vk::left_shift && key <= vk::right_menu);
}

// The cursor, editing and function keys, by virtual key; none for any other.
static std::optional<Named> named_of(std::uint16_t key)
{
    switch (key) {
    case vk::home: return Named::home;
    case vk::up: return Named::up;
    case vk::prior: return Named::page_up;
    case vk::left: return Named::left;
    case vk::right: return Named::right;
    case vk::end: return Named::end;
    case vk::down: return Named::down;
    case vk::next: return Named::page_down;
    case vk::insert: return Named::insert;
    case vk::del: return Named::del;
    default:
        if (key >= vk::f1 && key <= vk::f12)
            return pc_keys::function_key(key - vk::f1);
        return std::nullopt;
    }
}

static Modifier modifier_of(std::uint32_t state)
{
    return pc_keys::modifier_held(state & control_bits::shift, state & (control_bits::left_ctrl | control_bits::right_ctrl),
                                  state & (control_bits::left_alt | control_bits::right_alt));
}

// The code of a typed character: control characters as they are, every
// other its code page 437 code, 63 where it has none.
static Key key_of_character(char16_t character)
{
    if (control::is_control_code(character))
        return single(static_cast<unsigned char>(character));
    return single(codepage::from_unicode(character));
}

static Key key_of_control_key(std::uint16_t key, Modifier modifier)
{
    const bool alt = modifier == Modifier::alt;
    const bool ctrl = modifier == Modifier::ctrl;
    switch (key) {
    case vk::enter:
        return alt ? extended(pc_keys::alt_enter) : single(ctrl ? control::line_feed : control::enter);
    case vk::back:
        return alt ? extended(pc_keys::alt_backspace) : single(ctrl ? control::del : control::backspace);
    case vk::tab:
        if (alt)
            return extended(pc_keys::alt_tab);
        if (ctrl)
            return extended(pc_keys::ctrl_tab);
        return modifier == Modifier::shift ? extended(pc_keys::shift_tab) : single(control::tab);
    default:
        // Escape: the console needs no pause to tell it alone.
        return alt ? extended(pc_keys::alt_escape) : single(control::escape);
    }
}

// The keypad's digits and marks, by virtual key (VK_NUMPAD0 to VK_DIVIDE);
// none for any other.
static std::optional<Pad> pad_of(std::uint16_t key)
{
    switch (key) {
    case vk::multiply: return Pad::multiply;
    case vk::add: return Pad::add;
    case vk::subtract: return Pad::subtract;
    case vk::decimal: return Pad::decimal;
    case vk::divide: return Pad::divide;
    default:
        if (key >= vk::numpad_0 && key <= vk::numpad_9)
            return static_cast<Pad>(static_cast<unsigned>(Pad::d0) + (key - vk::numpad_0));
        return std::nullopt;
    }
}

// The keypad with Ctrl or Alt has the PC's codes; alone, or with Shift, its
// keys are the characters the console gives.
static bool key_of_keypad(std::uint16_t key, std::uint32_t state, Modifier modifier, Key& pc_key)
{
    const bool pad_enter = key == vk::enter && (state & control_bits::enhanced_key);
    const std::optional<Pad> pad = pad_enter ? Pad::enter : key == vk::clear ? Pad::d5 : pad_of(key);
    if (!pad || (modifier != Modifier::ctrl && modifier != Modifier::alt))
        return false;
    pc_key = pc_keys::composes_character(*pad, modifier) ? Key{} : pc_keys::keypad_key(*pad, modifier);
    return true;
}

// The unshifted character of a digit or sign key on the PC's layout, by
// virtual key; 0 for any other.
static unsigned char unshifted_of(std::uint16_t key)
{
    if (key >= vk::digit_0 && key <= vk::digit_9)
        return static_cast<unsigned char>(key);
    switch (key) {
    case vk::oem_minus: return '-';
    case vk::oem_4: return '[';
    case vk::oem_5: return '\\';
    case vk::oem_6: return ']';
    default: return 0;
    }
}

static bool key_of(const KeyEvent& event, Key& key)
{
    if (!event.down || is_modifier_or_lock(event.virtual_key))
        return false;
    // AltGr is Ctrl with Alt: it counts as Ctrl, and its characters are characters.
    const Modifier modifier = modifier_of(event.control_state);
    const std::uint16_t v = event.virtual_key;
    if (const std::optional<Named> named = named_of(v)) {
        key = extended(pc_keys::scan_code(*named, modifier));
        return true;
    }
    if (key_of_keypad(v, event.control_state, modifier, key))
        return key.count != 0;
    if (v == vk::enter || v == vk::back || v == vk::tab || v == vk::escape) {
        key = key_of_control_key(v, modifier);
        return true;
    }
    const char16_t c = event.character;
    const bool letter_or_digit = (v >= vk::letter_a && v <= vk::letter_z) || (v >= vk::digit_0 && v <= vk::digit_9);
    if (modifier == Modifier::alt && (letter_or_digit || c != 0)) {
        // Alt with a letter or digit has the PC's code, by its key; with a
        // sign, by the sign, where the PC gave it one.
        const unsigned char scan = letter_or_digit ? pc_keys::alt_scan(static_cast<unsigned char>(v))
                                   : c < 0x80  ? pc_keys::alt_key_scan(static_cast<unsigned char>(c))
                                               : 0;
        key = scan ? extended(scan) : pc_keys::unlisted;
        return true;
    }
    if (modifier == Modifier::ctrl && c == 0) {
        // Where the console gives no character: Ctrl-2 is 0, 3; Ctrl-6 30; Ctrl-- 31 (wine).
        if (const unsigned char character = unshifted_of(v)) {
            key = pc_keys::ctrl_key(character);
            return true;
        }
    }
    if (c >= 0xdc00 && c <= 0xdfff)
        return false; // the second half of a pair: the first gave the key
    if (c >= 0xd800 && c <= 0xdbff) {
        key = single('?'); // a character outside the BMP is not in the code page
        return true;
    }
    if (c != 0) {
        key = key_of_character(c);
        return true;
    }
    key = pc_keys::unlisted; // a key the PC does not know
    return true;
}

unsigned keys_of(const KeyEvent& event, Key& key)
{
    return key_of(event, key) ? event.repeat_count : 0;
}

} // namespace pcdialoge::windows
