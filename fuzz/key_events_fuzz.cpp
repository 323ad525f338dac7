// The console's key-event mapping over arbitrary events, against what holds
// of every key: a key released, a modifier alone or Alt with a keypad digit
// gives none; a key gives as many keys as its repeat count says; a character gives itself, as its
// code page 437 code; a key with two codes gives 0 first.
#include "console/codepage.h"
#include "console/windows/key_events.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void expect(bool holds)
{
    if (!holds)
        std::abort();
}

bool is_modifier_or_lock(std::uint16_t key)
{
    static const std::uint16_t keys[] = {0x10, 0x11, 0x12, 0x14, 0x90, 0x91, 0x5b, 0x5c,
                                         0xa0, 0xa1, 0xa2, 0xa3, 0xa4, 0xa5};
    for (std::uint16_t k : keys) {
        if (k == key)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 9)
        return 0;
    pcdialoge::windows::KeyEvent event = {};
    event.down = data[0] & 1;
    event.repeat_count = static_cast<std::uint16_t>(data[1] | data[2] << 8);
    event.virtual_key = static_cast<std::uint16_t>(data[3] | (data[0] & 2 ? data[4] << 8 : 0));
    event.character = static_cast<char16_t>(data[5] | data[6] << 8);
    event.control_state = static_cast<std::uint32_t>(data[7] | data[8] << 8);

    pcdialoge::pc_keys::Key key = {};
    const unsigned count = pcdialoge::windows::keys_of(event, key);
    if (!event.down || is_modifier_or_lock(event.virtual_key)) {
        expect(count == 0);
        return 0;
    }
    const char16_t c = event.character;
    if (c >= 0xdc00 && c <= 0xdfff && count == 0)
        return 0; // the second half of a surrogate pair
    const bool alt = event.control_state & 0x3;
    const bool ctrl = event.control_state & 0xc;
    // The keypad's digits and marks (VK_NUMPAD0 to VK_DIVIDE but the
    // separator), and its centre without Num Lock.
    const std::uint16_t v = event.virtual_key;
    const bool keypad = (v >= 0x60 && v <= 0x6f && v != 0x6c) || v == 0x0c;
    if (alt && !ctrl && ((v >= 0x60 && v <= 0x69) || v == 0x0c)) {
        expect(count == 0); // Alt with a keypad digit: a character's number
        return 0;
    }
    expect(count == event.repeat_count);
    expect(key.count == 1 || key.count == 2);
    if (key.count == 2)
        expect(key.codes[0] == 0);
    const bool named = (event.virtual_key >= 0x21 && event.virtual_key <= 0x28) || event.virtual_key == 0x2d ||
                       event.virtual_key == 0x2e || (event.virtual_key >= 0x70 && event.virtual_key <= 0x7b);
    const bool control_key = event.virtual_key == 0x08 || event.virtual_key == 0x09 || event.virtual_key == 0x0d ||
                             event.virtual_key == 0x1b;
    const bool letter_or_digit = (event.virtual_key >= '0' && event.virtual_key <= '9') ||
                                 (event.virtual_key >= 'A' && event.virtual_key <= 'Z');
    if (named) {
        expect(key.count == 2 && key.codes[1] != 0);
    } else if (keypad && (alt || ctrl)) {
        expect(key.count == 2); // the PC's code, or none (0, 0)
    } else if (!control_key && !(alt && !ctrl) && c >= 0x20 && c != 0x7f && (c < 0xd800 || c > 0xdfff)) {
        // A plain character: its code, whose glyph is the character, or 63.
        expect(key.count == 1);
        const unsigned char code = key.codes[0];
        expect(code == '?' || pcdialoge::codepage::glyph(code) == c || (code == 32 && c == 32));
    } else if (alt && !ctrl && letter_or_digit) {
        expect(key.count == 2 && key.codes[1] != 0);
    }
    return 0;
}
