// The stream behind `cin`, which reads as console.h says of cin, with what
// the layer needs beyond extraction: getche reads its bytes from it.
//
// Memory stays the same whatever the input: a number of a billion digits is
// read through the one buffer.
//
// Redirected input that begins with a byte order mark is read as the mark
// says: a UTF-8 mark is skipped, UTF-16 text (either byte order) is read as
// the same text in UTF-8. When the program ends, a file's offset is left at
// the first byte the program did not use, for whoever reads the file next.
#pragma once

#include "console/utf16.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pcdialoge {

class InputStream {
public:
    // The size of the buffer that one read fills.
    static constexpr std::size_t capacity = 1 << 16;

    constexpr InputStream(int fd, unsigned char (&buffer)[capacity]) : fd_(fd), buf_(buffer) {}
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;
    ~InputStream();

    // Reads a Whole number: the low 16 bits of the number typed.
    InputStream& operator>>(std::int16_t& number);
    // Reads a Long whole number: the number typed modulo 2^32.
    InputStream& operator>>(std::int32_t& number);
    // Reads a Character: the next character that is no white space; from a
    // terminal a whole typed character as its code page 437 code, else one byte.
    InputStream& operator>>(std::int8_t& character);

    // A number as the rules say; false when there is none (the byte that
    // is no digit stays unread).
    bool read_number(std::uint32_t& value);
    // The next character that is no white space; false at the end of input.
    bool read_character(unsigned char& character);
    // One byte; -1 at the end of input.
    int get_byte();

    // Skips white space before a word; the end of the input ends the program.
    void start_word();
    // Takes the word's bytes up to the next white space or the end of what
    // is held; empty at the word's end. Valid until the next read.
    std::string_view take_word_part();
    // Starts a line; the end of the input ends the program.
    void start_line();
    // Takes the line's bytes up to its line feed or the end of what is held;
    // empty at the line's end, whose line feed it takes. Valid until the next read.
    std::string_view take_line_part();
    // Drops what is held and forgets the end of input (for tests).
    void reset()
    {
        source_ = Source::unknown;
        encoding_ = Encoding::unknown;
        utf16_ = utf16::Decoder();
        at_end_ = false;
        pos_ = end_ = 0;
    }

private:
    unsigned char rest_of_typed_character(unsigned char lead);
    bool from_terminal();
    int peek();
    bool refill();
    std::size_t read_text();
    std::size_t read_first_text();
    std::size_t read_utf16();
    std::size_t convert_utf16(std::size_t raw);
    std::size_t unused_bytes_of_the_file() const;
    int skip_white_space();
    std::uint32_t read_digits(unsigned base, std::uint32_t value, bool& any);

    enum class Source : unsigned char { unknown, terminal, stream };
    enum class Encoding : unsigned char { unknown, utf8, utf16 };

    int fd_;
    unsigned char* buf_;
    Source source_ = Source::unknown;
    Encoding encoding_ = Encoding::unknown;
    utf16::Decoder utf16_;
    bool at_end_ = false;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
};

// The stream from standard input.
extern InputStream input_stream;

} // namespace pcdialoge
