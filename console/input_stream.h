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
    // One byte for a key read from a pipe or file, as at a terminal: after an
    // extraction, the rest of its line stays for the next extraction, and the
    // key is the first byte after that line; -1 at the end of input.
    int get_key_byte();
    // At the end: leaves a file's offset at the first byte the program did
    // not use, for whoever reads the file next, and holds nothing more.
    void hand_back();
    // In a signal handler: leaves a file's offset as hand_back does, but
    // goes on holding the bytes; once, until take_back.
    void hand_back_at_signal();
    // Takes back what hand_back_at_signal gave, for a handler that returns.
    void take_back();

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
        line_held_ = keys_past_line_ = false;
        given_back_ = 0;
    }

private:
    // Every extraction ends here: the rest of its line is held for the next
    // one. Once the reads have passed the line that keys came from behind,
    // the buffer is the file's bytes in order again.
    void hold_rest_of_line()
    {
        line_held_ = true;
        if (pos_ >= held_end_)
            keys_past_line_ = false;
    }
    // A line read to its end, its line feed too: no rest of it is held.
    void let_go_of_line()
    {
        line_held_ = false;
        if (pos_ >= held_end_)
            keys_past_line_ = false;
    }
    bool read_behind();
    bool find_held_end();
    int drop_held_line(bool end_in_buffer);
    // How many of the n bytes held belong to a word's or a line's part.
    using PartLength = std::size_t (*)(const unsigned char* bytes, std::size_t n);
    std::string_view take_part(PartLength length_of);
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
    bool line_held_ = false;      // an extraction was the last read: the rest of its line is held
    bool keys_past_line_ = false; // key reads have taken bytes from behind the held line
    std::size_t held_end_ = 0;    // just past the held line's line feed, once found
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::size_t given_back_ = 0; // by a signal handler: the file's offset is back by this already
};

// The stream from standard input.
extern InputStream input_stream;

} // namespace pcdialoge
