#include "console/protocol_keys.h"

#include "console/codepage.h"
#include "console/control_codes.h"

namespace pcdialoge::protocol_keys {

using pc_keys::extended;
using pc_keys::Key;
using pc_keys::Modifier;
using pc_keys::Named;
using pc_keys::Pad;
using pc_keys::single;
using pc_keys::unlisted;

// The protocol's numbers of the keys without a character: Tab, Enter, Escape
// and Backspace by the control codes they send.
namespace code {
constexpr unsigned tab = control::tab, enter = control::enter, escape = control::escape, backspace = control::del;
constexpr unsigned keypad_0 = 57399, keypad_enter = 57414, keypad_equal = 57415, keypad_separator = 57416,
                   keypad_left = 57417;
constexpr unsigned caps_lock = 57358, menu = 57363, left_shift = 57441, iso_level5_shift = 57454;
} // namespace code

// Meta counts as Alt, as in the older forms; Super and Hyper, which the PC
// did not have, and the locks count for nothing.
static Modifier modifier_of(unsigned parameter)
{
    const unsigned bits = parameter >= 2 ? parameter - 1 : 0;
    return pc_keys::modifier_held(bits & 1, bits & 4, bits & (2 | 32));
}

static Key enter_key(Modifier modifier)
{
    if (modifier == Modifier::alt)
        return extended(pc_keys::alt_enter);
    return single(modifier == Modifier::ctrl ? control::line_feed : control::enter);
}

static Key control_key(unsigned key, Modifier modifier)
{
    const bool alt = modifier == Modifier::alt, ctrl = modifier == Modifier::ctrl;
    switch (key) {
    case code::tab:
        if (alt || ctrl)
            return extended(alt ? pc_keys::alt_tab : pc_keys::ctrl_tab);
        return modifier == Modifier::shift ? extended(pc_keys::shift_tab) : single(control::tab);
    case code::backspace:
        return alt ? extended(pc_keys::alt_backspace) : single(ctrl ? control::del : control::backspace);
    case code::escape:
        return alt ? extended(pc_keys::alt_escape) : single(control::escape);
    default:
        return enter_key(modifier);
    }
}

// The keypad's keys without Num Lock are the cursor and editing keys, in the
// protocol's order: left, right, up, down, page up, page down, home, end, insert, delete.
static Key keypad_named_key(unsigned key, Modifier modifier)
{
    static constexpr Named named[] = {Named::left,    Named::right, Named::up,  Named::down,   Named::page_up,
                                      Named::page_down, Named::home, Named::end, Named::insert, Named::del};
    return extended(pc_keys::scan_code(named[key - code::keypad_left], modifier));
}

static Key keypad_key(unsigned key, Modifier modifier)
{
    if (key == keypad_begin)
        return modifier == Modifier::ctrl ? pc_keys::keypad_key(Pad::d5, modifier) : unlisted;
    if (key >= code::keypad_left)
        return keypad_named_key(key, modifier);
    if (key == code::keypad_equal || key == code::keypad_separator)
        return modifier == Modifier::none || modifier == Modifier::shift ? single(key == code::keypad_equal ? '=' : ',')
                                                                         : unlisted;
    return pc_keys::keypad_key(static_cast<Pad>(key - code::keypad_0), modifier);
}

// A character key: its place on the PC's layout gives Alt's and Ctrl's codes.
static Key character_key(unsigned key, unsigned place, Modifier modifier)
{
    if (modifier == Modifier::alt) {
        const unsigned char scan = place < 0x80 ? pc_keys::alt_key_scan(static_cast<unsigned char>(place)) : 0;
        return scan ? extended(scan) : unlisted;
    }
    if (modifier == Modifier::ctrl)
        return place < 0x80 ? pc_keys::ctrl_key(static_cast<unsigned char>(place)) : unlisted;
    if (modifier == Modifier::shift && key >= 'a' && key <= 'z')
        return single(static_cast<unsigned char>(key - 'a' + 'A'));
    return single(codepage::from_unicode(key));
}

static bool is_modifier_or_lock(unsigned key)
{
    return (key >= code::caps_lock && key <= code::menu) || (key >= code::left_shift && key <= code::iso_level5_shift);
}

bool key_of(const Event& event, Key& key)
{
    const unsigned k = event.code;
    const Modifier modifier = modifier_of(event.modifiers);
    if (is_modifier_or_lock(k) || (k >= code::keypad_0 && k < code::keypad_0 + 10 &&
                                   pc_keys::composes_character(static_cast<Pad>(k - code::keypad_0), modifier)))
        return false;
    if (k == keypad_begin && pc_keys::composes_character(Pad::d5, modifier))
        return false;
    if (k == code::tab || k == code::enter || k == code::escape || k == code::backspace)
        key = control_key(k, modifier);
    else if (k == code::keypad_enter)
        key = pc_keys::keypad_key(Pad::enter, modifier);
    else if (k >= code::keypad_0 && k <= keypad_begin)
        key = keypad_key(k, modifier);
    else if (k >= 0x20 && k < 0xe000)
        key = character_key(k, event.base != 0 ? event.base : k, modifier);
    else
        key = unlisted; // a key the PC did not have: F13 and on, the media keys
    return true;
}

} // namespace pcdialoge::protocol_keys
