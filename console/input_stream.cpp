#include "console/input_stream.h"

#include "console/codepage.h"
#include "console/sys.h"
#include "console/threads.h"
#include "console/want_of_input.h"

#include <cstring>

namespace pcdialoge {

static unsigned char cin_buffer[InputStream::capacity];
InputStream input_stream(sys::standard_input, cin_buffer);

static bool is_white_space(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline int InputStream::skip_white_space()
{
    int c = peek();
    while (is_white_space(c)) {
        skip();
        c = peek();
    }
    return c;
}

// ---- numbers --------------------------------------------------------------

// The value of each byte as a digit; 255 for a byte that is no digit at all.
static constexpr struct DigitValues {
    unsigned char of[256];
    constexpr DigitValues() : of()
    {
        for (unsigned c = 0; c < 256; ++c)
            of[c] = 255;
        for (unsigned c = '0'; c <= '9'; ++c)
            of[c] = static_cast<unsigned char>(c - '0');
        for (unsigned c = 'a'; c <= 'f'; ++c)
            of[c] = static_cast<unsigned char>(c - 'a' + 10);
        for (unsigned c = 'A'; c <= 'F'; ++c)
            of[c] = static_cast<unsigned char>(c - 'A' + 10);
    }
} digit_value;

inline std::uint32_t InputStream::read_digits(unsigned base, std::uint32_t value, bool& any)
{
    for (;;) {
        // Fast path: straight over what the buffer holds.
        const unsigned char* const from = held();
        const unsigned char* const end = from + held_size();
        const unsigned char* p = from;
        unsigned digit = 0;
        while (p < end && (digit = digit_value.of[*p]) < base) {
            value = value * base + digit;
            ++p;
        }
        any = any || p != from;
        skip(static_cast<std::size_t>(p - from));
        // Slow path: the number may go on in the next read.
        if (p < end || !refill())
            return value;
    }
}

bool InputStream::read_number(std::uint32_t& value)
{
    int c = skip_white_space();
    const bool negative = c == '-';
    if (c == '-' || c == '+') {
        skip();
        c = peek();
    }
    unsigned base = 10;
    bool any = false;
    if (c == '0') {
        skip();
        any = true;
        base = 8;
        c = peek();
        if (c == 'x' || c == 'X') {
            skip();
            any = false;
            base = 16;
        }
    }
    const std::uint32_t magnitude = read_digits(base, 0, any);
    if (!any)
        return false;
    value = negative ? 0u - magnitude : magnitude;
    return true;
}

// A terminal sends a typed character in UTF-8; it is one Character, as the
// same key is one code on the old console. A byte that cannot continue it
// stays for the next extraction.
unsigned char InputStream::rest_of_typed_character(unsigned char lead)
{
    utf8::Character character;
    if (!character.start(lead))
        return '?';
    while (!character.complete()) {
        const int next = peek();
        if (next < 0 || !character.take(static_cast<unsigned char>(next)))
            return '?';
        skip();
    }
    return codepage::code_of(character);
}

bool InputStream::read_character(unsigned char& character)
{
    const int c = skip_white_space();
    if (c < 0)
        return false;
    skip();
    const unsigned char byte = static_cast<unsigned char>(c);
    character = byte >= 0x80 && from_terminal() ? rest_of_typed_character(byte) : byte;
    return true;
}

// ---- words and lines ------------------------------------------------------

void InputStream::start_word()
{
    if (skip_white_space() < 0)
        end_for_want_of_input();
}

// Takes the next bytes held, as many as `length_of` counts of them; empty at
// the end of input.
std::string_view InputStream::take_part(PartLength length_of)
{
    if (peek() < 0)
        return {};
    const unsigned char* const from = held();
    const std::size_t length = length_of(from, held_size());
    skip(length);
    return {reinterpret_cast<const char*>(from), length};
}

static std::size_t word_length(const unsigned char* bytes, std::size_t n)
{
    std::size_t length = 0;
    while (length < n && !is_white_space(bytes[length]))
        ++length;
    return length;
}

// A word is an extraction: at its end the rest of its line is held.
std::string_view InputStream::take_word_part()
{
    const std::string_view part = take_part(word_length);
    if (part.empty())
        hold_rest_of_line();
    return part;
}

void InputStream::start_line()
{
    if (peek() < 0)
        end_for_want_of_input();
}

static std::size_t line_length(const unsigned char* bytes, std::size_t n)
{
    const void* const line_feed = std::memchr(bytes, '\n', n);
    return line_feed != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(line_feed) - bytes) : n;
}

// The line feed is taken only by a call that returns nothing: a call after
// it would wait for the next line. A line read to its end holds nothing.
std::string_view InputStream::take_line_part()
{
    const std::string_view part = take_part(line_length);
    if (part.empty()) {
        if (held_size() > 0)
            skip(); // the line feed; none at the end of input
        let_go_of_line();
    }
    return part;
}

// ---- extractions ----------------------------------------------------------

InputStream& InputStream::operator>>(std::int16_t& number)
{
    std::uint32_t value = 0;
    if (!read_number(value))
        end_for_want_of_input();
    number = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    hold_rest_of_line();
    return *this;
}

InputStream& InputStream::operator>>(std::int32_t& number)
{
    std::uint32_t value = 0;
    if (!read_number(value))
        end_for_want_of_input();
    number = static_cast<std::int32_t>(value);
    hold_rest_of_line();
    return *this;
}

InputStream& InputStream::operator>>(std::int8_t& character)
{
    unsigned char c = 0;
    if (!read_character(c))
        end_for_want_of_input();
    character = static_cast<std::int8_t>(c);
    hold_rest_of_line();
    return *this;
}

// cin's own extractions, inline in console.h: one call from the program,
// into which the reading is inlined whole (but for refilling the buffer), so
// that a program built without link-time optimisation reads as fast as one
// built with it.
[[gnu::flatten]] std::int16_t extract_whole()
{
    const InputHeld held;
    std::int16_t number = 0;
    input_stream >> number;
    return number;
}

[[gnu::flatten]] std::int32_t extract_long_whole()
{
    const InputHeld held;
    std::int32_t number = 0;
    input_stream >> number;
    return number;
}

[[gnu::flatten]] std::int8_t extract_character()
{
    const InputHeld held;
    std::int8_t character = 0;
    input_stream >> character;
    return character;
}

} // namespace pcdialoge
