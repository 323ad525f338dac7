#include "console/windows/key_events.h"

#include "console/codepage.h"
#include "console/control_codes.h"

#include <optional>

namespace pcdialoge::windows {

using pc_keys::extended;
using pc_keys::Key;
using pc_keys::Modifier;
using pc_keys::Named;
using pc_keys::single;

// Virtual-key codes of the console.
namespace vk {
constexpr std::uint16_t back = 0x08, tab = 0x09, enter = 0x0d, shift = 0x10, control = 0x11, menu = 0x12,
                        capital = 0x14, escape = 0x1b, prior = 0x21, next = 0x22, end = 0x23, home = 0x24,
                        left = 0x25, up = 0x26, right = 0x27, down = 0x28, insert = 0x2d, del = 0x2e,
                        digit_0 = 0x30, digit_9 = 0x39, letter_a = 0x41, letter_z = 0x5a, left_win = 0x5b,
                        right_win = 0x5c, f1 = 0x70, f12 = 0x7b, numlock = 0x90, scroll = 0x91,
                        left_shift = 0xa0, right_menu = 0xa5;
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
        return single(control::escape); // Escape: the console needs no pause to tell it alone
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
    if (v == vk::enter || v == vk::back || v == vk::tab || v == vk::escape) {
        key = key_of_control_key(v, modifier);
        return true;
    }
    const char16_t c = event.character;
    const bool letter_or_digit = (v >= vk::letter_a && v <= vk::letter_z) || (v >= vk::digit_0 && v <= vk::digit_9);
    if (modifier == Modifier::alt && (letter_or_digit || c != 0)) {
        // Alt with a letter or digit has the PC's code; with any other
        // character none, as at a terminal that sends Alt as Escape.
        key = letter_or_digit ? extended(pc_keys::alt_scan(static_cast<unsigned char>(v))) : pc_keys::unlisted;
        return true;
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
