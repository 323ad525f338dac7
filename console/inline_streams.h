// The inline machinery behind console.h's cout and cin: the buffer that
// cout's insertions fill, the few library calls they make, the checks that
// refuse a type while compiling, and the insertions themselves, inline so
// that a program built without link-time optimisation writes as fast as the
// nine. Nothing here is for a program to call; the layer's own streams
// (output_stream.h) share the buffer through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <utility>

namespace pcdialoge {

// What cout holds, in the form that the inline insertions below fill it, so
// that a program built without link-time optimisation copies a literal text
// in a few moves, without a call. The rest of the output stream stays in the
// library.
struct OutputBuffer {
    static constexpr std::size_t capacity = std::size_t{1} << 16;
    char* bytes;
    std::size_t used;
    // An insertion that leaves more than this held is ended by the library:
    // 0 at a terminal (each insertion goes out at once) and until the library
    // knows where the output goes, the capacity elsewhere.
    std::size_t keep;
};

extern OutputBuffer output_buffer;

// Writes length bytes of a text, each line feed as CR LF, through as many
// flushes as they take; the insertion is not ended.
void put_text(const char* text, std::size_t length) noexcept;
// Ends an insertion that left more held than the buffer keeps.
void end_insertion() noexcept;
// Writes a character that is more than one byte (or finds the buffer full).
void put_code(unsigned char code) noexcept;

// Not 0 while the process has one thread, where the platform tells it in
// time: cout is then taken by no lock (on Windows it is always 0, and the
// lock's own functions decide). The lock is taken again by the thread that
// holds it (a statement that calls a function that writes).
extern const char& single_thread;
void lock_output() noexcept;
void unlock_output() noexcept;

// cin's extractions, each as cin's own rules say; a failed one ends the program.
std::int16_t extract_whole();
std::int32_t extract_long_whole();
std::int8_t extract_character();

// The length of the text in an array: up to its first zero byte, or all of it.
inline std::size_t length_within(const char* text, std::size_t size)
{
    const void* zero = std::memchr(text, '\0', size);
    return zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : size;
}

template <typename T>
inline constexpr bool is_text_pointer = std::is_same_v<T, const char*> || std::is_same_v<T, char*>;

template <typename T>
inline constexpr bool is_function_pointer = std::is_pointer_v<T> && std::is_function_v<std::remove_pointer_t<T>>;

// What cout refuses while compiling, rather than converting it to a type it
// writes: other numbers (unsigned, long, floating point, bool), enumerations
// and pointers that are no text.
template <typename T>
inline constexpr bool is_refused_output = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_null_pointer_v<T> ||
                                          (std::is_pointer_v<T> && !is_text_pointer<T> && !is_function_pointer<T>);
// What std::ostream writes and cout does not: its manipulators (hex,
// boolalpha, setw(3), ...), refused with a message of their own.
template <typename T, typename = void> inline constexpr bool is_ostream_insertable = false;
template <typename T>
inline constexpr bool is_ostream_insertable<T, std::void_t<decltype(std::declval<std::ostream&>() << std::declval<T>())>> =
    true;
template <typename T>
inline constexpr bool is_refused_manipulator =
    is_function_pointer<T> ||
    (std::is_class_v<T> && !std::is_convertible_v<const T&, std::string_view> &&
     !std::is_convertible_v<const T&, std::int32_t> && is_ostream_insertable<T>);
// What cin refuses alike: other numbers, and arrays and pointers (a word is
// read into a std::string).
template <typename T>
inline constexpr bool is_refused_input = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T> ||
                                         std::is_array_v<T>;

// ---- the inline insertions ------------------------------------------------------

// Literals longer than this are written through the library's own search.
constexpr std::size_t longest_unrolled = 256;

[[gnu::always_inline]] inline char* copy_bytes(char* out, const char* bytes, std::size_t n)
{
    std::memcpy(out, bytes, n);
    return out + n;
}

template <std::size_t N, std::size_t... I>
[[gnu::always_inline]] inline void put_array(const char (&text)[N], std::index_sequence<I...>)
{
    // For a literal every test below is decided while compiling.
    std::size_t length = N;
    ((length == N && text[I] == '\0' ? void(length = I) : void()), ...);
    const std::size_t line_feeds = (std::size_t{I < length && text[I] == '\n'} + ... + 0);
    OutputBuffer& held = output_buffer;
    const std::size_t used = held.used;
    if (OutputBuffer::capacity - used < length + line_feeds)
        return put_text(text, length);
    char* out = held.bytes + used;
    std::size_t run = 0; // where the run before the next line feed starts
    ((I < length && text[I] == '\n'
          ? void((out = copy_bytes(out, text + run, I - run), out = copy_bytes(out, "\r\n", 2), run = I + 1))
          : void()),
     ...);
    copy_bytes(out, text + run, length - run);
    held.used = used + length + line_feeds;
}

// Writes a text given as an array up to its first zero byte: a literal's line
// feeds are found while compiling, and its bytes copied without a call.
template <std::size_t N>
[[gnu::always_inline]] inline void put_literal(const char (&text)[N])
{
    if constexpr (N <= longest_unrolled)
        put_array(text, std::make_index_sequence<N>{});
    else
        put_text(text, length_within(text, N));
}

// Writes a number in decimal.
inline void put_number(std::int32_t number)
{
    // The digits are made from the back, then copied as one block of 16
    // bytes: what lies beyond them is overwritten by the next insertion.
    char digits[32];
    char* const end = digits + 16;
    char* first = end;
    // The magnitude in unsigned arithmetic, so that -2147483648 needs no care.
    std::uint32_t magnitude = static_cast<std::uint32_t>(number);
    if (number < 0)
        magnitude = 0u - magnitude;
    do {
        *--first = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        *--first = '-';
    const auto length = static_cast<std::size_t>(end - first);
    OutputBuffer& held = output_buffer;
    if (OutputBuffer::capacity - held.used < 16) {
        put_text(first, length);
    } else {
        std::memcpy(held.bytes + held.used, first, 16);
        held.used += length;
    }
}

// Writes a character: a byte below 128 inline, anything longer through the library.
inline void put_character(unsigned char code)
{
    OutputBuffer& held = output_buffer;
    if (code >= 0x80 || code == '\n' || held.used == OutputBuffer::capacity)
        put_code(code);
    else
        held.bytes[held.used++] = static_cast<char>(code);
}

// Ends an insertion: at a terminal (and once the end has begun) it goes out now.
inline void finish_insertion()
{
    if (output_buffer.used > output_buffer.keep)
        end_insertion();
}

} // namespace pcdialoge
