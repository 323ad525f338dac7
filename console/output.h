// Console output: the `cout` stream of texts and whole numbers.
//
// Texts go out in UTF-8 as they stand, every "\n" as CR LF. When standard
// output is a terminal each insertion is written at once; otherwise output
// is held in a buffer until it fills, until input is about to be read, or
// until the program ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace console {

class Output {
public:
    constexpr explicit Output(int fd) : fd_(fd) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output();

    // Writes a text, each "\n" as CR LF.
    Output& operator<<(const char* text)
    {
        write_text(text, std::strlen(text));
        return *this;
    }
    // Writes a Whole number in decimal.
    Output& operator<<(std::int16_t number);
    // Writes a Long whole number in decimal.
    Output& operator<<(std::int32_t number);

    // Writes bytes untranslated, in order after all texts before them.
    void put_bytes(const char* bytes, std::size_t n)
    {
        if (capacity - used_ < n)
            return put_bytes_through_flushes(bytes, n);
        std::memcpy(buf_ + used_, bytes, n);
        used_ += n;
    }
    // Writes out all that is held; a refused write drops it.
    void flush();
    // Tells whether this stream ends at a terminal.
    bool to_terminal()
    {
        if (sink_ == Sink::unknown)
            find_sink();
        return sink_ == Sink::terminal;
    }

    // The cursor's column as far as the written bytes tell.
    unsigned column() const;
    // Notes where the cursor stands now (after bytes whose effect the
    // column count cannot see, or an echo elsewhere).
    void set_column(unsigned column)
    {
        column_ = column;
        counted_from_ = used_;
    }

private:
    enum class Sink : unsigned char { unknown, terminal, stream };

    // The text path is inline: for a literal the compiler then knows the
    // length, the short copies become moves, and a text costs about a copy.
    void write_text(const char* text, std::size_t left)
    {
        for (;;) {
            const void* line_feed = std::memchr(text, '\n', left);
            const std::size_t run = line_feed ? static_cast<std::size_t>(static_cast<const char*>(line_feed) - text) : left;
            put_bytes(text, run);
            if (!line_feed)
                break;
            put_bytes("\r\n", 2);
            set_column(0);
            text += run + 1;
            left -= run + 1;
        }
        end_insertion();
    }
    void end_insertion()
    {
        if (to_terminal())
            flush();
    }
    void put_bytes_through_flushes(const char* bytes, std::size_t n);
    void find_sink();

    static constexpr std::size_t capacity = 1 << 16;

    int fd_;
    Sink sink_ = Sink::unknown;
    unsigned column_ = 0; // the column at buf_[counted_from_]
    std::size_t counted_from_ = 0;
    std::size_t used_ = 0;
    char buf_[capacity] = {};
};

extern Output cout;

} // namespace console
