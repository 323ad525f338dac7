// Console output: `cout`, for texts and whole numbers.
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

struct StreamAccess;

class Output {
public:
    // The size of the buffer, which goes out whenever it is full.
    static constexpr std::size_t capacity = 1 << 16;

    // The buffer lives outside the object, in zero-initialised storage, so
    // that the program file carries no 64 KiB of zeros.
    constexpr Output(int fd, char (&buffer)[capacity]) : fd_(fd), buf_(buffer) {}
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

private:
    friend StreamAccess;
    enum class Sink : unsigned char { unknown, terminal, stream };

    // Inline, so that for a literal text the compiler knows the length and
    // the copies are short moves: a text costs little more than a copy.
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
    // Bytes untranslated, in order after all before them.
    void put_bytes(const char* bytes, std::size_t n)
    {
        if (capacity - used_ < n)
            return put_bytes_through_flushes(bytes, n);
        std::memcpy(buf_ + used_, bytes, n);
        used_ += n;
    }
    void put_bytes_through_flushes(const char* bytes, std::size_t n);
    // Writes out all that is held; what the file refuses is dropped.
    void flush();
    bool to_terminal()
    {
        if (sink_ == Sink::unknown)
            find_sink();
        return sink_ == Sink::terminal;
    }
    void find_sink();
    // The cursor's column as far as the bytes written tell.
    unsigned column() const;
    void set_column(unsigned column)
    {
        column_ = column;
        counted_from_ = used_;
    }
    // Drops what is held and forgets the sink and the column.
    void reset()
    {
        sink_ = Sink::unknown;
        column_ = 0;
        counted_from_ = used_ = 0;
    }

    int fd_;
    char* buf_;
    Sink sink_ = Sink::unknown;
    unsigned column_ = 0; // the column at buf_[counted_from_]
    std::size_t counted_from_ = 0;
    std::size_t used_ = 0;
};

extern Output cout;

} // namespace console
