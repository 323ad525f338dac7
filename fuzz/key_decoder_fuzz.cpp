// The key decoder against a second, plain model of what keys the bytes are.
//
// Input: pairs of bytes, a flag and a key byte; flag bit 0 puts a pause
// after the byte, longer than the Escape pause, and bit 3 makes that pause
// longer than the bound of a control sequence or string as well; the first
// flag's bits 1-2 pick the erase character, and its bit 4 has the terminal
// speak the keyboard protocol that kitty defined (CSI code ; modifiers u)
// from the first byte on. The decoder is driven as getche
// drives it, one byte at a time, a pause given wherever its wait would time
// out. The model parses the whole input at once, key by key, and says for
// each key its codes and the bytes it consumes; a report of the terminal's
// own consumes its bytes and gives no code. Both must agree on every code,
// and every byte must belong to exactly one key or report: none is lost and
// none of a sequence comes out on its own.
//
// The model's times: after Escape, after ESC O and within a character a
// pause cuts, and so it does between a string's introducer and its first
// byte; within a control sequence (ESC [ ...), a mouse report and a string
// (from its first byte on) only a long pause does. Where the terminal speaks
// the protocol, Escape is a sequence of its own (CSI 27 u), so after Escape
// and after a string's introducer only a long pause cuts too.
//
// The model's key codes are the PC's list of extended codes, written out by
// name, and its code page 437 is glibc's (iconv's IBM437), with the PC's
// glyphs for the control codes. Its UTF-8 rules (the shortest form, no
// surrogates, nothing past U+10FFFF) are the standard's, as the code's are.
#include "console/key_sequences.h"
#include "ibm437.h"


#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

void expect(bool holds)
{
    if (!holds)
        std::abort();
}

// The PC's extended codes: the second code of each key that has no character.
std::map<std::string, int> pc_extended_codes()
{
    std::map<std::string, int> codes = {
        {"Alt-Backspace", 14}, {"Shift-Tab", 15}, {"Alt-Enter", 28}, {"Alt-Tab", 165},
        {"Home", 71}, {"Up", 72}, {"PgUp", 73}, {"Left", 75}, {"Right", 77},
        {"End", 79}, {"Down", 80}, {"PgDn", 81}, {"Ins", 82}, {"Del", 83},
        {"Ctrl-Left", 115}, {"Ctrl-Right", 116}, {"Ctrl-End", 117}, {"Ctrl-PgDn", 118}, {"Ctrl-Home", 119},
        {"Ctrl-PgUp", 132}, {"F11", 133}, {"F12", 134}, {"Shift-F11", 135}, {"Shift-F12", 136},
        {"Ctrl-F11", 137}, {"Ctrl-F12", 138}, {"Alt-F11", 139}, {"Alt-F12", 140},
        {"Ctrl-Up", 141}, {"Ctrl-Down", 145}, {"Ctrl-Ins", 146}, {"Ctrl-Del", 147},
        {"Alt-Home", 151}, {"Alt-Up", 152}, {"Alt-PgUp", 153}, {"Alt-Left", 155}, {"Alt-Right", 157},
        {"Alt-End", 159}, {"Alt-Down", 160}, {"Alt-PgDn", 161}, {"Alt-Ins", 162}, {"Alt-Del", 163},
    };
    // F1 to F10 have ten codes in a row, alone and with each modifier.
    const std::pair<const char*, int> f1_by_modifier[] = {{"", 59}, {"Shift-", 84}, {"Ctrl-", 94}, {"Alt-", 104}};
    for (const auto& [held, f1] : f1_by_modifier) {
        for (int n = 1; n <= 10; ++n)
            codes[held + ("F" + std::to_string(n))] = f1 + n - 1;
    }
    return codes;
}

const std::map<std::string, int> extended_codes = pc_extended_codes();

// Code page 437 from Unicode back to the code, from a source not the code's.
std::map<std::uint32_t, int> code_page_437()
{
    std::map<std::uint32_t, int> codes;
    for (int code = 1; code < 0x100; ++code) {
        const std::uint32_t glyph = ibm437::glyph(static_cast<unsigned char>(code));
        expect(glyph != 0);
        codes[glyph] = code;
    }
    return codes;
}

const std::map<std::uint32_t, int> code_of_character = code_page_437();

struct Key {
    std::vector<int> codes;
    std::size_t end; // one past the key's last byte
};

enum class Pause : unsigned char { none, short_one, long_one };

class Model {
public:
    Model(const std::vector<unsigned char>& bytes, const std::vector<Pause>& pause_after, int erase, bool protocol)
        : b_(bytes), pause_(pause_after), erase_(erase), protocol_(protocol)
    {
    }

    // The keys and reports in order; a report has no codes.
    std::vector<Key> keys()
    {
        std::vector<Key> all;
        for (std::size_t i = 0; i < b_.size(); i = all.back().end)
            all.push_back(key_at(i));
        return all;
    }

private:
    // True when the byte after i arrives in time to belong to the same key:
    // with no pause, or, for a key that waits long, no long one.
    bool next_in_time(std::size_t i, bool waits_long = false) const
    {
        return i + 1 < b_.size() && (pause_[i] == Pause::none || (waits_long && pause_[i] == Pause::short_one));
    }

    Key key_at(std::size_t i) const
    {
        const unsigned char c = b_[i];
        if (c == erase_)
            return {{8}, i + 1};
        if (c == 0x1b)
            return escape_at(i);
        if (c < 0x80)
            return {{c}, i + 1};
        return utf8_at(i, false);
    }

    static int utf8_length(unsigned char c)
    {
        if (c >= 0xc2 && c <= 0xdf)
            return 2;
        if (c >= 0xe0 && c <= 0xef)
            return 3;
        if (c >= 0xf0 && c <= 0xf4)
            return 4;
        return 0;
    }

    Key utf8_at(std::size_t i, bool after_escape) const
    {
        const Key broken = after_escape ? Key{{0, 0}, 0} : Key{{63}, 0};
        const int length = utf8_length(b_[i]);
        if (length == 0)
            return {broken.codes, i + 1};
        std::uint32_t cp = b_[i] & (length == 2 ? 0x1f : length == 3 ? 0x0f : 0x07);
        std::size_t j = i;
        for (int k = 1; k < length; ++k) {
            if (!next_in_time(j) || (b_[j + 1] & 0xc0) != 0x80)
                return {broken.codes, j + 1};
            ++j;
            cp = cp << 6 | (b_[j] & 0x3f);
        }
        if (after_escape)
            return {{0, 0}, j + 1};
        const bool valid = length == 2   ? cp >= 0x80
                           : length == 3 ? cp >= 0x800 && (cp < 0xd800 || cp > 0xdfff)
                                         : cp >= 0x10000 && cp <= 0x10ffff;
        const auto known = code_of_character.find(cp);
        return {{valid && known != code_of_character.end() ? known->second : 63}, j + 1};
    }

    static int alt_scan(unsigned char c)
    {
        static const char* const rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
        static const int starts[] = {16, 30, 44};
        if (c >= '1' && c <= '9')
            return 120 + c - '1';
        if (c == '0')
            return 129;
        const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        for (int r = 0; r < 3; ++r) {
            const char* at = std::strchr(rows[r], lower);
            if (lower && at)
                return starts[r] + static_cast<int>(at - rows[r]);
        }
        return -1;
    }

    // Whether a string's first byte is one a terminal's answer begins with:
    // after ESC P (DCS), ESC ^ (PM) and ESC X (SOS) a digit or one of $ + ! >;
    // after ESC ] (OSC) those, or l or L (title and icon label); after ESC _
    // (APC) only G.
    static bool answer_begins(unsigned char introducer, unsigned char c)
    {
        const bool number_or_mark = std::isdigit(c) || (c != 0 && std::strchr("$+!>", c) != nullptr);
        if (introducer == '_')
            return c == 'G';
        if (introducer == ']')
            return number_or_mark || c == 'l' || c == 'L';
        return number_or_mark;
    }

    // A string that the terminal reports, from its first byte after ESC and
    // the letter: up to BEL or ESC backslash, a long pause, or a control
    // byte (no part of it: the next key). An Escape in time that is not the
    // end begins the next key.
    Key string_at(std::size_t j) const
    {
        for (std::size_t k = j;; ++k) {
            const unsigned char c = b_[k];
            if (c == 0x07)
                return {{}, k + 1};
            if (c == 0x1b) {
                if (!next_in_time(k, true))
                    return {{}, k + 1};
                return {{}, b_[k + 1] == '\\' ? k + 2 : k};
            }
            if (c < 0x20 || c == 0x7f)
                return {{}, k};
            if (!next_in_time(k, true))
                return {{}, k + 1};
        }
    }

    // The three characters after ESC [ M: each one byte, or two where a byte
    // 0xc2-0xdf is followed in time by one 0x80-0xbf (UTF-8, mode 1005).
    Key mouse_at(std::size_t m) const
    {
        std::size_t k = m;
        for (int n = 0; n < 3; ++n) {
            if (!next_in_time(k, true))
                return {{}, k + 1};
            ++k;
            if (b_[k] >= 0xc2 && b_[k] <= 0xdf && next_in_time(k, true) && b_[k + 1] >= 0x80 && b_[k + 1] <= 0xbf)
                ++k;
        }
        return {{}, k + 1};
    }

    Key escape_at(std::size_t i) const
    {
        if (!next_in_time(i, protocol_))
            return {{27}, i + 1};
        const unsigned char c = b_[i + 1];
        if (c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X') {
            if (next_in_time(i + 1, protocol_) && b_[i + 2] == 0x07)
                return {{}, i + 3}; // empty
            if (next_in_time(i + 1, protocol_) && answer_begins(c, b_[i + 2]))
                return string_at(i + 2);
            const int alt = alt_scan(c); // typed: Alt with that key
            return {{0, alt >= 0 ? alt : 0}, i + 2};
        }
        if (c == '[')
            return sequence_at(i + 2, true);
        if (c == 'O') {
            if (!next_in_time(i + 1))
                return {{0, 24}, i + 2}; // Alt-O
            return sequence_at(i + 2, false);
        }
        if (c == erase_)
            return {{0, extended_codes.at("Alt-Backspace")}, i + 2};
        if (c == '\r')
            return {{0, extended_codes.at("Alt-Enter")}, i + 2};
        if (c == '\t')
            return {{0, extended_codes.at("Alt-Tab")}, i + 2};
        if (c < 0x20 || c == 0x7f)
            return {{27}, i + 1}; // Escape alone; the control byte is a key of its own
        const int alt = alt_scan(c);
        if (alt >= 0)
            return {{0, alt}, i + 2};
        if (utf8_length(c) > 0)
            return utf8_at(i + 1, true);
        return {{0, 0}, i + 2};
    }

    // The body of ESC [ (csi) or ESC O from index j, the ESC and its letter
    // consumed. Only ESC [ waits long for its bytes.
    Key sequence_at(std::size_t j, bool csi) const
    {
        if (!next_in_time(j - 1, csi))
            return {{0, 0}, j};
        if (csi && b_[j] == '[') { // the Linux console's F1-F5
            if (!next_in_time(j, true))
                return {{0, 0}, j + 1};
            const unsigned char f = b_[j + 1];
            if (f < 0x40 || f > 0x7e)
                return {{0, 0}, j + 1};
            if (f >= 'A' && f <= 'E')
                return {{0, extended_codes.at("F" + std::to_string(f - 'A' + 1))}, j + 2};
            return {{0, 0}, j + 2};
        }
        std::size_t k = j;
        const bool marked = csi && b_[j] >= 0x3c && b_[j] <= 0x3f;
        while (b_[k] >= 0x20 && b_[k] <= 0x3f) {
            if (!next_in_time(k, csi)) // cut short: a report if its marker says so
                return {marked ? std::vector<int>{} : std::vector<int>{0, 0}, k + 1};
            ++k;
        }
        const unsigned char final_byte = b_[k];
        if (final_byte < 0x40 || final_byte > 0x7e)
            return {{0, 0}, k}; // ends the sequence; belongs to the next key
        if (csi && final_byte == 'M' && k == j)
            return mouse_at(k);
        return {meaning(j, k, final_byte, csi), k + 1};
    }

    // Whether a control sequence is a report of the terminal's: any with a
    // private marker first (SGR mouse, device attributes, the kitty keyboard
    // flags, DEC mode reports); a mode report, whose last intermediate is $
    // and final y; else, its parameters plain numbers: focus (I or O with no
    // parameters), the window's reports (t), the cursor's position (two
    // numbers and R, but 1 and 2-16 is F3 with a modifier), a 1015 mouse
    // report (three numbers and M).
    bool is_report(std::size_t from, std::size_t to, unsigned char final_byte,
                   const std::vector<unsigned long long>* params) const
    {
        if (to > from && b_[from] >= 0x3c && b_[from] <= 0x3f)
            return true;
        for (std::size_t k = to; k-- > from;) {
            if (b_[k] >= 0x20 && b_[k] <= 0x2f)
                return b_[k] == '$' && final_byte == 'y';
        }
        if (!params)
            return false;
        const std::size_t n = params->size();
        switch (final_byte) {
        case 'I': case 'O': return n == 0;
        case 't': return true;
        case 'M': return n == 3;
        case 'R': return n == 2 && !((*params)[0] == 1 && (*params)[1] >= 2 && (*params)[1] <= 16);
        default: return false;
        }
    }

    // ---- the keyboard protocol --------------------------------------------

    // Alt with a key of the PC's keyboard: the letters and digits, and the
    // punctuation keys - = [ ] ; ' ` \ , . / (0 for none).
    static int alt_key(unsigned c)
    {
        static const std::map<unsigned, int> punctuation = {
            {'-', 130}, {'=', 131}, {'[', 26}, {']', 27}, {';', 39}, {'\'', 40},
            {'`', 41}, {'\\', 43}, {',', 51}, {'.', 52}, {'/', 53}};
        if (c >= 0x80)
            return 0;
        const int alt = alt_scan(static_cast<unsigned char>(c));
        if (alt >= 0)
            return alt;
        const auto found = punctuation.find(c);
        return found != punctuation.end() ? found->second : 0;
    }

    // Ctrl with a key of the PC's keyboard: the letters 1-26, [ \ ] 27-29,
    // 6 30, - 31, 2 the code 0 and 3, the space bar a blank; else none.
    static std::vector<int> ctrl_key(unsigned c)
    {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return {static_cast<int>((c | 0x20) - 'a' + 1)};
        static const std::map<unsigned, std::vector<int>> others = {
            {'[', {27}}, {'\\', {28}}, {']', {29}}, {'6', {30}}, {'-', {31}}, {'2', {0, 3}}, {' ', {32}}};
        const auto found = others.find(c);
        return found != others.end() ? found->second : std::vector<int>{0, 0};
    }

    // The key of a protocol event, by the one modifier the PC knows (held:
    // "", "Shift-", "Ctrl-" or "Alt-"); no codes for what is no key.
    static std::vector<int> protocol_key(unsigned code, unsigned base, const std::string& held)
    {
        const bool alt = held == "Alt-", ctrl = held == "Ctrl-", shift = held == "Shift-";
        if ((code >= 57358 && code <= 57363) || (code >= 57441 && code <= 57454))
            return {}; // a modifier or lock key alone
        // The keypad with Num Lock: its digits and marks alone, with Ctrl (a
        // scan code), with Alt (a scan code, 0 for none; a digit composes).
        struct Pad {
            int alone, ctrl, alt;
        };
        static const Pad pad[] = {{'0', 146, -1}, {'1', 117, -1}, {'2', 145, -1}, {'3', 118, -1}, {'4', 115, -1},
                                  {'5', 143, -1}, {'6', 116, -1}, {'7', 119, -1}, {'8', 141, -1}, {'9', 132, -1},
                                  {'.', 147, 0},  {'/', 149, 164}, {'*', 150, 55}, {'-', 142, 74}, {'+', 144, 78},
                                  {13, -10, 166}};
        if (code >= 57399 && code <= 57414) {
            const Pad& key = pad[code - 57399];
            if (alt)
                return key.alt < 0 ? std::vector<int>{} : std::vector<int>{0, key.alt};
            if (ctrl)
                return key.ctrl < 0 ? std::vector<int>{-key.ctrl} : std::vector<int>{0, key.ctrl};
            return {key.alone};
        }
        if (code == 57415 || code == 57416) // the keypad's = and ,
            return alt || ctrl ? std::vector<int>{0, 0} : std::vector<int>{code == 57415 ? '=' : ','};
        static const char* const cursor_keys[] = {"Left", "Right", "Up", "Down", "PgUp", "PgDn",
                                                  "Home", "End", "Ins", "Del"};
        if (code >= 57417 && code <= 57426) {
            const std::string key = cursor_keys[code - 57417];
            auto found = extended_codes.find(held + key);
            return {0, (found != extended_codes.end() ? found : extended_codes.find(key))->second};
        }
        if (code == 57427) // the keypad's 5 without Num Lock
            return alt ? std::vector<int>{} : ctrl ? std::vector<int>{0, 143} : std::vector<int>{0, 0};
        switch (code) {
        case 9: return alt ? std::vector<int>{0, 165} : ctrl ? std::vector<int>{0, 148}
                       : shift ? std::vector<int>{0, 15} : std::vector<int>{9};
        case 13: return alt ? std::vector<int>{0, 28} : ctrl ? std::vector<int>{10} : std::vector<int>{13};
        case 27: return alt ? std::vector<int>{0, 1} : std::vector<int>{27};
        case 127: return alt ? std::vector<int>{0, 14} : ctrl ? std::vector<int>{127} : std::vector<int>{8};
        default: break;
        }
        if (code < 0x20 || code >= 0xe000)
            return {0, 0}; // F13 and on, the media keys: none the PC had
        const unsigned place = base != 0 ? base : code;
        if (alt) {
            const int scan = alt_key(place);
            return {0, scan};
        }
        if (ctrl)
            return place < 0x80 ? ctrl_key(place) : std::vector<int>{0, 0};
        const unsigned character = shift && code >= 'a' && code <= 'z' ? code - 32 : code;
        const auto known = code_of_character.find(character);
        return {known != code_of_character.end() ? known->second : 63};
    }

    // CSI code:shifted:base ; modifiers:event ; text u, from j to the final
    // byte at k: digits make the fields, other bytes are passed over; a
    // release or a repeat is no key. The keypad's 5 also comes as CSI E.
    std::vector<int> protocol_event(std::size_t from, std::size_t to, bool begin) const
    {
        unsigned fields[5] = {};
        std::size_t field = 0;
        for (std::size_t k = from; k < to; ++k) {
            const unsigned char c = b_[k];
            if (c >= '0' && c <= '9' && field < 5)
                fields[field] = std::min(fields[field] * 10 + (c - '0'), 0x10ffffu);
            else if (c == ':')
                field = field < 5 && field != 2 ? field + 1 : 5;
            else if (c == ';')
                field = field < 3 ? 3 : 5;
        }
        if (fields[4] >= 2)
            return {};
        const unsigned bits = fields[3] >= 2 ? fields[3] - 1 : 0;
        const char* held = bits & 4 ? "Ctrl-" : bits & (2 | 32) ? "Alt-" : bits & 1 ? "Shift-" : "";
        return protocol_key(begin ? 57427 : fields[0], fields[2], held);
    }

    bool has_intermediate(std::size_t from, std::size_t to) const
    {
        for (std::size_t k = from; k < to; ++k) {
            if (b_[k] >= 0x20 && b_[k] <= 0x2f)
                return true;
        }
        return false;
    }

    std::vector<int> meaning(std::size_t from, std::size_t to, unsigned char final_byte, bool csi) const
    {
        // Parameters: numbers separated by ';'; anything else names no key.
        std::vector<unsigned long long> params;
        bool any = false;
        bool plain = true;
        unsigned long long current = 0;
        for (std::size_t k = from; k < to; ++k) {
            const unsigned char c = b_[k];
            if (c >= '0' && c <= '9') {
                current = current * 10 + (c - '0');
                if (current > 1000000)
                    current = 1000000;
                any = true;
            } else if (c == ';') {
                params.push_back(current);
                current = 0;
                any = true;
            } else {
                plain = false;
            }
        }
        if (any)
            params.push_back(current);
        if (csi && is_report(from, to, final_byte, plain ? &params : nullptr))
            return {};
        if (protocol_ && csi && final_byte == 'u' && !has_intermediate(from, to))
            return protocol_event(from, to, false);
        if (protocol_ && csi && final_byte == 'E' && plain)
            return protocol_event(from, to, true);
        if (!plain || params.size() > 2)
            return {0, 0};
        unsigned long long modifier = 1;
        if (csi ? params.size() == 2 : !params.empty())
            modifier = params.back();
        const unsigned long long first = csi && !params.empty() ? params[0] : 0;
        if (csi && final_byte == 'Z' && params.empty())
            return {0, extended_codes.at("Shift-Tab")};
        if (csi && final_byte == '~' && params.size() == 1 && (params[0] == 200 || params[0] == 201))
            return {}; // a paste's markers
        std::string key;
        if (csi && final_byte == '~') {
            static const char* const by_number[25] = {
                nullptr, "Home", "Ins", "Del", "End", "PgUp", "PgDn", "Home", "End", nullptr, nullptr, "F1", "F2",
                "F3", "F4", "F5", nullptr, "F6", "F7", "F8", "F9", "F10", nullptr, "F11", "F12"};
            // Shift-F3 to Shift-F10 of the Linux console and rxvt.
            static const std::map<unsigned long long, const char*> shifted = {
                {25, "F3"}, {26, "F4"}, {28, "F5"}, {29, "F6"}, {31, "F7"}, {32, "F8"}, {33, "F9"}, {34, "F10"}};
            if (first < 25 && by_number[first]) {
                key = by_number[first];
            } else if (params.size() == 1 && shifted.count(first) != 0) {
                key = shifted.at(first);
                modifier = 2;
            }
        } else if (first <= 1) {
            static const std::map<unsigned char, const char*> by_letter = {
                {'A', "Up"}, {'B', "Down"}, {'C', "Right"}, {'D', "Left"}, {'H', "Home"},
                {'F', "End"}, {'P', "F1"}, {'Q', "F2"}, {'R', "F3"}, {'S', "F4"}};
            const auto named = by_letter.find(final_byte);
            if (named != by_letter.end())
                key = named->second;
        }
        if (protocol_ && modifier > 1) // Caps Lock and Num Lock change none of these keys
            modifier = ((modifier - 1) & ~192ull) + 1;
        if (key.empty() || modifier < 1 || modifier > 16)
            return {0, 0};
        // xterm's parameter is 1 + Shift 1, Alt 2, Ctrl 4, Meta 8; the PC knows
        // one of them at a time, Ctrl before Alt before Shift.
        const unsigned long long bits = modifier - 1;
        const char* held = bits & 4 ? "Ctrl-" : bits & 10 ? "Alt-" : bits & 1 ? "Shift-" : "";
        auto code = extended_codes.find(held + key);
        if (code == extended_codes.end())
            code = extended_codes.find(key); // Shift with a cursor key is the key
        return {0, code->second};
    }

    const std::vector<unsigned char>& b_;
    const std::vector<Pause>& pause_;
    int erase_;
    bool protocol_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static const int erases[4] = {127, 8, -1, 127};
    const int erase = erases[data[0] >> 1 & 3];
    const bool protocol = data[0] & 16;
    std::vector<unsigned char> bytes;
    std::vector<Pause> pause_after;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        pause_after.push_back(!(data[i] & 1) ? Pause::none : data[i] & 8 ? Pause::long_one : Pause::short_one);
        bytes.push_back(data[i + 1]);
    }

    // The decoder, driven as getche drives it: every key taken once complete.
    std::vector<int> codes;
    std::vector<std::size_t> ends; // for each key, one past its last byte
    pcdialoge::KeySequences decoder(erase);
    if (protocol)
        decoder.speak_protocol();
    auto take_all = [&](std::size_t i) {
        std::vector<pcdialoge::pc_keys::Key> taken;
        for (pcdialoge::pc_keys::Key key = {}; decoder.take(key);)
            taken.push_back(key);
        for (std::size_t k = 0; k < taken.size(); ++k) {
            expect(taken[k].count == 1 || taken[k].count == 2);
            codes.insert(codes.end(), taken[k].codes, taken[k].codes + taken[k].count);
            // Byte i ended this key without belonging to it when it made a
            // second key or began one.
            ends.push_back(k + 1 < taken.size() || decoder.in_key() ? i : i + 1);
        }
    };
    // A short pause is longer than the Escape pause and shorter than the bound.
    auto wait_times_out = [&](Pause pause) {
        return pause == Pause::long_one ||
               (pause == Pause::short_one && decoder.patience_ms() < pcdialoge::report_timeout_ms);
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        decoder.feed(bytes[i]);
        take_all(i);
        while (decoder.in_key() && (i + 1 == bytes.size() || wait_times_out(pause_after[i]))) {
            decoder.pause();
            take_all(i);
        }
        expect(!decoder.in_key() || pause_after[i] != Pause::long_one);
    }
    expect(!decoder.in_key());

    std::vector<int> model_codes;
    std::vector<std::size_t> model_ends;
    const std::vector<Key> model_keys = Model(bytes, pause_after, erase, protocol).keys();
    for (const Key& key : model_keys) {
        model_codes.insert(model_codes.end(), key.codes.begin(), key.codes.end());
        if (!key.codes.empty())
            model_ends.push_back(key.end);
    }
    expect(model_keys.empty() || model_keys.back().end == bytes.size());
    expect(codes == model_codes);
    expect(ends == model_ends);
    return 0;
}
