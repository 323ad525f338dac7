// The stream behind `cout`, which writes and holds its bytes as console.h
// says of cout, with what the layer needs beyond insertion: the echo of
// getche writes into it, and every read that would wait flushes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pcdialoge {

class OutputStream {
public:
    // The size of the buffer, which goes out whenever it is full.
    static constexpr std::size_t capacity = 1 << 16;

    // The buffer lives outside the object, in zero-initialised storage, so
    // that the program file carries no 64 KiB of zeros.
    constexpr OutputStream(int fd, char (&buffer)[capacity]) : fd_(fd), buf_(buffer) {}
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    // Writes a Whole number in decimal.
    OutputStream& operator<<(std::int16_t number);
    // Writes a Long whole number in decimal.
    OutputStream& operator<<(std::int32_t number);

    // Writes bytes untranslated, in order after all before them.
    void put_bytes(const char* bytes, std::size_t n)
    {
        if (capacity - used_ < n)
            return put_bytes_through_flushes(bytes, n);
        std::memcpy(buf_ + used_, bytes, n);
        used_ += n;
    }
    // Writes the end of a line, CR LF.
    void end_line()
    {
        put_bytes("\r\n", 2);
        set_column(0);
    }
    // Ends an insertion: at a terminal, and once the end has begun, what it
    // wrote goes out now.
    void end_insertion()
    {
        if (at_once_ || to_terminal())
            flush();
    }
    // At the end: writes out what is held, and from now on every insertion
    // at once, since no later flush comes (a static destructor's, an atexit
    // handler's).
    void write_at_once()
    {
        flush();
        at_once_ = true;
    }
    // Writes out all that is held; what the file refuses is dropped.
    void flush();
    // Tells whether the stream ends at a terminal.
    bool to_terminal()
    {
        if (sink_ == Sink::unknown)
            find_sink();
        return sink_ == Sink::terminal;
    }
    // The cursor's column as far as the bytes written tell.
    unsigned column() const;
    // Notes where the cursor stands now, after bytes the stream did not see.
    void set_column(unsigned column)
    {
        column_ = column;
        counted_from_ = used_;
    }
    // Drops what is held and forgets the sink and the column (for tests).
    void reset()
    {
        sink_ = Sink::unknown;
        at_once_ = false;
        column_ = 0;
        counted_from_ = used_ = 0;
    }

private:
    enum class Sink : unsigned char { unknown, terminal, stream };

    void put_bytes_through_flushes(const char* bytes, std::size_t n);
    void find_sink();

    int fd_;
    char* buf_;
    Sink sink_ = Sink::unknown;
    bool at_once_ = false;
    unsigned column_ = 0; // the column at buf_[counted_from_]
    std::size_t counted_from_ = 0;
    std::size_t used_ = 0;
};

// The stream to standard output.
extern OutputStream output_stream;

} // namespace pcdialoge
