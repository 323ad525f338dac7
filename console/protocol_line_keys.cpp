#include "console/protocol_line_keys.h"

#include "console/control_codes.h"
#include "console/utf8.h"

#include <cstring>

namespace pcdialoge::protocol_line_keys {

// The fields of a key event: code:shifted:base ; modifiers:event ; text.
struct Fields {
    unsigned code = 0, shifted = 0, base = 0, modifiers = 0, event = 0;
};

// The fields of ESC [ ... u; false for any other sequence (a private marker,
// bytes that are no digits or separators).
static bool fields_of(const char* bytes, std::size_t n, Fields& fields)
{
    if (n < 4 || bytes[0] != static_cast<char>(control::escape) || bytes[1] != '[' || bytes[n - 1] != 'u' ||
        bytes[2] < '0' || bytes[2] > '9')
        return false;
    unsigned* const slots[] = {&fields.code, &fields.shifted, &fields.base, &fields.modifiers, &fields.event};
    constexpr unsigned past = sizeof slots / sizeof slots[0];
    constexpr unsigned most = 0x10ffff;
    unsigned slot = 0;
    for (std::size_t i = 2; i + 1 < n; ++i) {
        const char byte = bytes[i];
        if (byte >= '0' && byte <= '9') {
            if (slot < past && (*slots[slot] = *slots[slot] * 10 + static_cast<unsigned>(byte - '0')) > most)
                *slots[slot] = most;
        } else if (byte == ':') {
            slot = slot == 2 || slot >= past ? past : slot + 1; // past the base, or in the text: not kept
        } else if (byte == ';') {
            slot = slot < 3 ? 3 : past;
        } else {
            return false;
        }
    }
    return true;
}

static void put(LineKey& key, const char* bytes, std::size_t n, bool sequence)
{
    std::memcpy(key.bytes, bytes, n);
    key.size = static_cast<unsigned char>(n);
    key.sequence = sequence;
}

// Ctrl with a character, as the older forms send it: the control byte of
// letters, @ [ \ ] ^ _ ? and of the digits 2 to 8, as xterm's; the
// character itself where there is none.
static unsigned ctrl_of(unsigned character)
{
    if ((character >= 'a' && character <= 'z') || (character >= '@' && character <= '_'))
        return character & 0x1f;
    switch (character) {
    case ' ': case '2': return 0;
    case '3': return control::escape;
    case '4': return 0x1c;
    case '5': return 0x1d;
    case '6': case '~': return 0x1e;
    case '7': case '/': case '-': return 0x1f;
    case '8': case '?': return control::del;
    default: return character;
    }
}

// The keypad's keys with a character, from 0 on: the digits, . / * - + Enter = ,
static constexpr char keypad_characters[] = "0123456789./*-+\r=,";
constexpr unsigned keypad_0 = 57399, keypad_left = 57417, keypad_begin = 57427;

// The keypad's cursor and editing keys (without Num Lock), in the protocol's
// order, with xterm's final bytes (or numbers before ~); a modifier given as
// the older forms give it, CSI 1 ; m D or CSI n ; m ~.
static void keypad_cursor_key(unsigned code, unsigned held, LineKey& key)
{
    static constexpr char finals[] = "DCAB~~HF~~E";
    static constexpr char numbers[] = "    56  23 ";
    const unsigned at = code - keypad_left;
    char bytes[8] = {static_cast<char>(control::escape), '['};
    std::size_t n = 2;
    const bool tilde = finals[at] == '~';
    if (tilde || held != 0)
        bytes[n++] = tilde ? numbers[at] : '1';
    if (held != 0) {
        bytes[n++] = ';';
        bytes[n++] = static_cast<char>('1' + held);
    }
    bytes[n++] = finals[at];
    put(key, bytes, n, true);
}

static void character_key(const Fields& fields, bool shift, bool ctrl, LineKey& key)
{
    unsigned character = fields.code;
    if (shift)
        character = fields.shifted != 0 ? fields.shifted
                    : character >= 'a' && character <= 'z' ? character - 'a' + 'A'
                                                             : character;
    if (ctrl)
        character = ctrl_of(fields.code);
    char bytes[4];
    const std::size_t size = utf8::encode(character, bytes);
    put(key, bytes, size, false);
}

bool line_key_of(const char* bytes, std::size_t n, unsigned char erase, LineKey& key)
{
    Fields fields;
    if (!fields_of(bytes, n, fields))
        return false;
    key = LineKey();
    if (fields.event == 3)
        return true; // a release sends nothing; a repeat is the key again
    const unsigned bits = fields.modifiers >= 2 ? fields.modifiers - 1 : 0;
    const bool shift = bits & 1, alt = bits & (2 | 32), ctrl = bits & 4;
    const unsigned code = fields.code;
    const char one[1] = {static_cast<char>(code == control::del ? erase : code)};
    key.escape_first = alt;
    if (code == control::tab && shift) {
        put(key, "\x1b[Z", 3, true);
    } else if (code == control::tab || code == control::enter || code == control::escape || code == control::del) {
        put(key, one, 1, false); // with Ctrl too: Ctrl-Enter ends the line, Ctrl-Backspace erases
    } else if (code >= keypad_0 && code < keypad_left) {
        put(key, keypad_characters + (code - keypad_0), 1, false);
    } else if (code >= keypad_left && code <= keypad_begin) {
        key.escape_first = false;
        keypad_cursor_key(code, bits & 7, key);
    } else if (code >= 0x20 && code != control::del && (code < 0xe000 || code > 0xf8ff)) {
        character_key(fields, shift, ctrl, key);
    } else {
        key = LineKey(); // no key of the older forms: F13 and on, media, modifiers and locks alone
    }
    return true;
}

} // namespace pcdialoge::protocol_line_keys
