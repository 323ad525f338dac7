// The text that cin reads, before any rule of cin's: standard input's bytes
// through one buffer, refilled when it runs out (and cout written out before
// a read waits), with what the layer needs beyond reading them in order.
//
// Memory stays the same whatever the input: a number of a billion digits is
// read through the one buffer.
//
// Redirected input that begins with a byte order mark is read as the mark
// says: a UTF-8 mark is skipped, UTF-16 text (either byte order) is read as
// the same text in UTF-8. After an extraction the rest of its line is held
// for the next one, and a key read from a pipe or file comes from behind it.
// When the program ends, a file's offset is left at the first byte the
// program did not use, for whoever reads the file next.
#pragma once

#include "console/utf16.h"

#include <cstddef>

namespace pcdialoge {

class TextSource {
public:
    // The size of the buffer that one read fills.
    static constexpr std::size_t capacity = 1 << 16;

    constexpr TextSource(int fd, unsigned char (&buffer)[capacity]) : fd_(fd), buf_(buffer) {}
    TextSource(const TextSource&) = delete;
    TextSource& operator=(const TextSource&) = delete;

    // The next byte, not taken; -1 at the end of input.
    int peek()
    {
        if (pos_ == end_ && !refill())
            return -1;
        return buf_[pos_];
    }
    // Takes n bytes of those held (the one peek gave, by default).
    void skip(std::size_t n = 1) { pos_ += n; }
    // The bytes held from the next one on, and how many; valid until the next read.
    const unsigned char* held() const { return buf_ + pos_; }
    std::size_t held_size() const { return end_ - pos_; }
    // Reads the next part of the text into the buffer once all held is taken;
    // false at the end of input.
    bool refill();
    // One byte; -1 at the end of input.
    int get_byte();
    // One byte for a key read from a pipe or file, as at a terminal: after an
    // extraction, the rest of its line stays for the next extraction, and the
    // key is the first byte after that line; -1 at the end of input.
    int get_key_byte();
    // Tells whether the text comes from a terminal.
    bool from_terminal();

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

    // At the end: leaves a file's offset at the first byte the program did
    // not use, for whoever reads the file next, and holds nothing more.
    void hand_back();
    // In a signal handler: leaves a file's offset as hand_back does, but
    // goes on holding the bytes; once, until take_back.
    void hand_back_at_signal();
    // Takes back what hand_back_at_signal gave, for a handler that returns.
    void take_back();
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
    bool read_behind();
    bool find_held_end();
    int drop_held_line(bool end_in_buffer);
    std::size_t read_text();
    std::size_t read_first_text();
    std::size_t read_utf16();
    std::size_t convert_utf16(std::size_t raw);
    std::size_t unused_bytes_of_the_file() const;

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

} // namespace pcdialoge
