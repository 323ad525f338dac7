// The key decoder against a second, plain model of what keys the bytes are.
//
// Input: pairs of bytes, a flag and a key byte; flag bit 0 puts a pause (a
// timed-out wait) after the byte, and the first flag's bits 1-2 pick the
// erase character. The decoder is driven as getche drives it, one byte at a
// time, with handed-back bytes fed again. The model parses the whole input
// at once, key by key, and says for each key its codes and the bytes it
// consumes. Both must agree on every code, and every byte must belong to
// exactly one key: none is lost and none of a sequence comes out on its own.
#include "console/keys.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void expect(bool holds)
{
    if (!holds)
        std::abort();
}

struct Key {
    std::vector<int> codes;
    std::size_t end; // one past the key's last byte
};

class Model {
public:
    Model(const std::vector<unsigned char>& bytes, const std::vector<bool>& pause_after, int erase)
        : b_(bytes), pause_(pause_after), erase_(erase)
    {
    }

    std::vector<Key> keys()
    {
        std::vector<Key> all;
        for (std::size_t i = 0; i < b_.size(); i = all.back().end)
            all.push_back(key_at(i));
        return all;
    }

private:
    // True when the byte after i arrives in time to belong to the same key.
    bool next_in_time(std::size_t i) const { return i + 1 < b_.size() && !pause_[i]; }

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
        int code = 63;
        if (valid) {
            if (cp >= 0x20 && cp < 0x7f) {
                code = static_cast<int>(cp);
            } else {
                for (int k = 1; k < 256; ++k)
                    if ((k < 0x20 || k >= 0x7f) && console::keys::glyph(static_cast<unsigned char>(k)) == cp)
                        code = k;
            }
        }
        return {{code}, j + 1};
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

    Key escape_at(std::size_t i) const
    {
        if (!next_in_time(i))
            return {{27}, i + 1};
        const unsigned char c = b_[i + 1];
        if (c == '[')
            return sequence_at(i + 2, true);
        if (c == 'O') {
            if (!next_in_time(i + 1))
                return {{0, 24}, i + 2}; // Alt-O
            return sequence_at(i + 2, false);
        }
        if (c == 0x1b)
            return {{27}, i + 1};
        const int alt = alt_scan(c);
        if (alt >= 0)
            return {{0, alt}, i + 2};
        if (utf8_length(c) > 0)
            return utf8_at(i + 1, true);
        return {{0, 0}, i + 2};
    }

    // The body of ESC [ (csi) or ESC O from index j, the ESC and its letter consumed.
    Key sequence_at(std::size_t j, bool csi) const
    {
        if (j > b_.size() || (j == b_.size()) || pause_[j - 1])
            return {{0, 0}, j};
        if (csi && b_[j] == '[') { // the Linux console's F1-F5
            if (!next_in_time(j))
                return {{0, 0}, j + 1};
            const unsigned char f = b_[j + 1];
            if (f < 0x40 || f > 0x7e)
                return {{0, 0}, j + 1};
            if (f >= 'A' && f <= 'E')
                return {{0, 59 + f - 'A'}, j + 2};
            return {{0, 0}, j + 2};
        }
        std::size_t k = j;
        while (b_[k] >= 0x20 && b_[k] <= 0x3f) {
            if (!next_in_time(k))
                return {{0, 0}, k + 1};
            ++k;
        }
        const unsigned char final_byte = b_[k];
        if (final_byte < 0x40 || final_byte > 0x7e)
            return {{0, 0}, k}; // ends the sequence; belongs to the next key
        return {meaning(j, k, final_byte, csi), k + 1};
    }

    std::vector<int> meaning(std::size_t from, std::size_t to, unsigned char final_byte, bool csi) const
    {
        // Parameters: numbers separated by ';'; anything else names no key.
        std::vector<unsigned long long> params;
        bool any = false;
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
                return {0, 0};
            }
        }
        if (any)
            params.push_back(current);
        if (params.size() > 2)
            return {0, 0};
        unsigned long long modifier = 1;
        if (csi ? params.size() == 2 : !params.empty())
            modifier = params.back();
        const unsigned long long first = csi && !params.empty() ? params[0] : 0;
        if (csi && final_byte == 'Z' && params.empty())
            return {0, 15};
        int key = -1; // index into the scan table below
        if (csi && final_byte == '~') {
            static const int by_number[25] = {-1, 0, 8, 9, 5, 2, 7, 0, 5, -1, -1, 10, 11, 12, 13, 14, -1,
                                              15, 16, 17, 18, 19, -1, 20, 21};
            key = first < 25 ? by_number[first] : -1;
        } else if (first <= 1) {
            const char* letters = "HA?DCFB?PQRS"; // by table index, '?' for none
            const char* at = std::strchr(letters, final_byte);
            key = final_byte != '?' && final_byte != 0 && at ? static_cast<int>(at - letters) : -1;
            if (key >= 0 && key >= 8)
                key = 10 + (key - 8); // P Q R S are F1-F4
        }
        if (key < 0 || modifier < 1 || modifier > 16)
            return {0, 0};
        // Home Up PgUp - Left - End Down PgDn(7) Ins(8) Del(9), F1-F12 (10-21):
        // alone, Shift, Ctrl, Alt.
        static const int scan[22][4] = {
            {71, 71, 119, 151}, {72, 72, 141, 152}, {73, 73, 132, 153}, {75, 75, 115, 155},
            {77, 77, 116, 157}, {79, 79, 117, 159}, {80, 80, 145, 160}, {81, 81, 118, 161},
            {82, 82, 146, 162}, {83, 83, 147, 163}, {59, 84, 94, 104},  {60, 85, 95, 105},
            {61, 86, 96, 106},  {62, 87, 97, 107},  {63, 88, 98, 108},  {64, 89, 99, 109},
            {65, 90, 100, 110}, {66, 91, 101, 111}, {67, 92, 102, 112}, {68, 93, 103, 113},
            {133, 135, 137, 139}, {134, 136, 138, 140}};
        const unsigned long long bits = modifier - 1;
        const int column = bits & 4 ? 2 : bits & 10 ? 3 : bits & 1 ? 1 : 0;
        return {0, scan[key][column]};
    }

    const std::vector<unsigned char>& b_;
    const std::vector<bool>& pause_;
    int erase_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static const int erases[4] = {127, 8, -1, 127};
    const int erase = erases[data[0] >> 1 & 3];
    std::vector<unsigned char> bytes;
    std::vector<bool> pause_after;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        pause_after.push_back(data[i] & 1);
        bytes.push_back(data[i + 1]);
    }

    // The decoder, driven as getche drives it.
    std::vector<int> codes;
    std::vector<std::size_t> ends; // for each key, one past its last byte
    console::keys::Decoder decoder(erase);
    auto take = [&](std::size_t end) {
        const console::keys::Key key = decoder.key();
        expect(key.count == 1 || key.count == 2);
        for (unsigned k = 0; k < key.count; ++k)
            codes.push_back(key.codes[k]);
        ends.push_back(end);
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bool done = decoder.feed(bytes[i]);
        while (done) {
            const int back = decoder.take_handed_back();
            take(back >= 0 ? i : i + 1);
            if (back < 0)
                break;
            expect(back == bytes[i]);
            done = decoder.feed(bytes[i]);
        }
        if (decoder.in_key() && (pause_after[i] || i + 1 == bytes.size())) {
            expect(decoder.timeout());
            take(i + 1);
        }
        expect(!decoder.in_key() || !pause_after[i]);
    }
    expect(!decoder.in_key());

    std::vector<int> model_codes;
    std::vector<std::size_t> model_ends;
    for (const Key& key : Model(bytes, pause_after, erase).keys()) {
        model_codes.insert(model_codes.end(), key.codes.begin(), key.codes.end());
        model_ends.push_back(key.end);
    }
    expect(codes == model_codes);
    expect(ends == model_ends);
    expect(ends.empty() || ends.back() == bytes.size());
    return 0;
}
