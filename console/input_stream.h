// The stream behind `cin`, which reads as console.h says of cin: its rules
// for numbers, characters, words and lines, over the text source that brings
// standard input's bytes (text_source.h), from which getche reads its keys
// when there is no terminal.
#pragma once

#include "console/text_source.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pcdialoge {

class InputStream : public TextSource {
public:
    constexpr InputStream(int fd, unsigned char (&buffer)[capacity]) : TextSource(fd, buffer) {}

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

private:
    // How many of the n bytes held belong to a word's or a line's part.
    using PartLength = std::size_t (*)(const unsigned char* bytes, std::size_t n);
    std::string_view take_part(PartLength length_of);
    unsigned char rest_of_typed_character(unsigned char lead);
    int skip_white_space();
    std::uint32_t read_digits(unsigned base, std::uint32_t value, bool& any);
};

// The stream from standard input.
extern InputStream input_stream;

} // namespace pcdialoge
