// The number reader against a second, plain model of the reading rules.
//
// The fuzzer's input: one byte for the size of the reads, four bytes naming up to sixteen
// extractions (Whole number, Long whole number, Character, one raw byte), and
// the stream itself. Each extraction's outcome (success, value) and where it
// left the stream must be those of the model, which collects the digits as a
// string and evaluates them with exact big-integer arithmetic before reducing
// to 32 and then 16 bits. The model reads the text as a byte order mark at its
// start says: a UTF-8 mark dropped, UTF-16 behind its mark turned into UTF-8.
#include "console/input_stream.h"
#include "fake_system.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class Model {
public:
    explicit Model(const std::string& stream) : s_(stream) {}

    int peek() const { return i_ < s_.size() ? static_cast<unsigned char>(s_[i_]) : -1; }
    int get() { return i_ < s_.size() ? static_cast<unsigned char>(s_[i_++]) : -1; }

    bool number(std::uint32_t& value)
    {
        skip_white_space();
        bool negative = false;
        if (peek() == '+' || peek() == '-') {
            negative = peek() == '-';
            ++i_;
        }
        unsigned base = 10;
        std::string digits;
        if (peek() == '0') {
            ++i_;
            if (peek() == 'x' || peek() == 'X') {
                ++i_;
                base = 16;
            } else {
                base = 8;
                digits = "0";
            }
        }
        while (peek() >= 0 && digit(peek(), base) >= 0)
            digits += static_cast<char>(get());
        if (digits.empty())
            return false;
        // Exact value, as little-endian bytes.
        std::vector<unsigned> big(1, 0);
        for (char c : digits) {
            unsigned carry = static_cast<unsigned>(digit(static_cast<unsigned char>(c), base));
            for (unsigned& limb : big) {
                const unsigned v = limb * base + carry;
                limb = v & 0xff;
                carry = v >> 8;
            }
            while (carry) {
                big.push_back(carry & 0xff);
                carry >>= 8;
            }
        }
        big.resize(4, 0);
        const std::uint64_t low = big[0] | big[1] << 8 | big[2] << 16 | static_cast<std::uint64_t>(big[3]) << 24;
        value = static_cast<std::uint32_t>(negative ? (std::uint64_t{1} << 32) - low : low);
        return true;
    }

    bool character(unsigned char& c)
    {
        skip_white_space();
        if (peek() < 0)
            return false;
        c = static_cast<unsigned char>(get());
        return true;
    }

private:
    static int digit(int c, unsigned base)
    {
        static const char symbols[] = "0123456789abcdef";
        const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        const char* at = lower ? std::strchr(symbols, lower) : nullptr;
        if (!at || static_cast<unsigned>(at - symbols) >= base)
            return -1;
        return static_cast<int>(at - symbols);
    }

    void skip_white_space()
    {
        while (peek() > 0 && std::strchr(" \t\n\r\v\f", peek()) != nullptr) // strchr finds NUL too
            ++i_;
    }

    const std::string& s_;
    std::size_t i_ = 0;
};

void append_utf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    const int length = c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    const unsigned lead[] = {0, 0, 0xc0, 0xe0, 0xf0};
    out += static_cast<char>(lead[length] | c >> (6 * (length - 1)));
    for (int k = length - 2; k >= 0; --k)
        out += static_cast<char>(0x80 | (c >> (6 * k) & 0x3f));
}

// The text that the bytes of redirected input stand for.
std::string text_of(const std::string& raw)
{
    if (raw.rfind("\xef\xbb\xbf", 0) == 0)
        return raw.substr(3);
    const bool little = raw.rfind("\xff\xfe", 0) == 0;
    if (!little && raw.rfind("\xfe\xff", 0) != 0)
        return raw;
    std::vector<std::uint32_t> units;
    for (std::size_t i = 2; i + 1 < raw.size(); i += 2) {
        const std::uint32_t a = static_cast<unsigned char>(raw[i]), b = static_cast<unsigned char>(raw[i + 1]);
        units.push_back(little ? (b << 8 | a) : (a << 8 | b));
    }
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t u = units[i];
        if (u >= 0xd800 && u < 0xdc00 && i + 1 < units.size() && units[i + 1] >= 0xdc00 && units[i + 1] < 0xe000) {
            append_utf8(text, 0x10000 + ((u - 0xd800) << 10) + (units[i + 1] - 0xdc00));
            ++i;
        } else if (u >= 0xd800 && u < 0xdc00 && i + 1 == units.size()) {
            break; // a lead at the very end waits for a trail that never comes
        } else {
            append_utf8(text, u >= 0xd800 && u < 0xe000 ? 0xfffd : u);
        }
    }
    return text;
}

void expect(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    const std::size_t read_size = data[0] < 0xf0 ? 1 + data[0] % 8 : 1 << 16;
    const std::uint32_t ops = data[1] | data[2] << 8 | data[3] << 16 | static_cast<std::uint32_t>(data[4]) << 24;
    const std::string stream(reinterpret_cast<const char*>(data + 5), size - 5);

    fake::System system;
    for (std::size_t i = 0; i < stream.size(); i += read_size)
        system.chunks.push_back(stream.substr(i, read_size));
    fake::Installed installed(system);
    const auto own = std::make_unique<fake::OwnInput>();
    pcdialoge::InputStream& reader = own->stream;
    const std::string text = text_of(stream);
    Model model(text);

    for (unsigned n = 0; n < 16; ++n) {
        const unsigned op = ops >> (2 * n) & 3;
        if (op == 3) {
            expect(reader.get_byte() == model.get());
            continue;
        }
        if (op == 2) {
            unsigned char got = 0, want = 0;
            const bool ok = reader.read_character(got);
            expect(ok == model.character(want));
            if (!ok)
                break;
            expect(got == want);
            continue;
        }
        std::uint32_t got = 0, want = 0;
        const bool ok = reader.read_number(got);
        expect(ok == model.number(want));
        if (!ok)
            break; // the program would end here; the rest must still be where the model left it
        if (op == 0)
            expect(static_cast<std::int16_t>(got) == static_cast<std::int16_t>(want));
        else
            expect(static_cast<std::int32_t>(got) == static_cast<std::int32_t>(want));
    }
    for (int c = reader.get_byte(), m = model.get();; c = reader.get_byte(), m = model.get()) {
        expect(c == m);
        if (c < 0)
            break;
    }
    return 0;
}
