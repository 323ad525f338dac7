// The stream behind `cout`, which writes and holds its bytes as console.h
// says of cout, with what the layer needs beyond insertion: the echo of
// getche writes into it, and every read that would wait flushes it.
#pragma once

#include "console/inline_streams.h"
#include "console/threads.h"

#include <csignal>
#include <cstddef>
#include <cstring>

namespace pcdialoge {

class OutputStream {
public:
    // The size of the buffer, which goes out whenever it is full.
    static constexpr std::size_t capacity = OutputBuffer::capacity;

    // The buffer is inline_streams.h's, which cout's insertions fill; its
    // bytes live outside it, in zero-initialised storage, so that the program
    // file carries no 64 KiB of zeros.
    constexpr OutputStream(int fd, OutputBuffer& held) : fd_(fd), held_(held) {}
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    // Writes bytes untranslated, in order after all before them.
    void put_bytes(const char* bytes, std::size_t n)
    {
        if (capacity - held_.used < n)
            return put_bytes_through_flushes(bytes, n);
        std::memcpy(held_.bytes + held_.used, bytes, n);
        held_.used += n;
    }
    // Writes a text, each line feed as CR LF.
    void put_text(const char* text, std::size_t length);
    // Writes the end of a line, CR LF.
    void end_line() { put_bytes("\r\n", 2); }
    // Ends an insertion: at a terminal, and once the end has begun, what it
    // wrote goes out now.
    void end_insertion()
    {
        if (held_.used > held_.keep)
            end_held_insertion();
    }
    // At the end: writes out what is held, and from now on every insertion
    // at once, since no later flush comes (a static destructor's, an atexit
    // handler's).
    void write_at_once()
    {
        const OutputHeld held;
        flush();
        at_once_ = true;
        held_.keep = 0;
    }
    // Writes out all that is held; what the file refuses is dropped.
    void flush();
    // In a signal handler: writes out what is held and not yet out, and notes
    // it as out without dropping it, so that an insertion the signal
    // interrupted goes on unharmed if the handler returns. Nothing while a
    // write of the stream's own was interrupted: its bytes may be partly out.
    void write_out_at_signal();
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
        const OutputHeld held;
        column_ = column;
        counted_from_ = held_.used;
    }
    // Drops what is held and forgets the sink and the column (for tests).
    void reset()
    {
        sink_ = Sink::unknown;
        at_once_ = false;
        column_ = 0;
        counted_from_ = written_ = held_.used = held_.keep = 0;
        writing_ = 0;
    }

private:
    enum class Sink : unsigned char { unknown, terminal, stream };

    void put_bytes_through_flushes(const char* bytes, std::size_t n);
    void end_held_insertion();
    void find_sink();

    int fd_;
    OutputBuffer& held_;
    Sink sink_ = Sink::unknown;
    bool at_once_ = false;
    unsigned column_ = 0; // the column at held_.bytes[counted_from_]
    std::size_t counted_from_ = 0;
    // A signal handler may write out what is held: up to here it is out.
    std::size_t written_ = 0;
    // A write of held bytes is on its way; read by the signal handlers.
    volatile std::sig_atomic_t writing_ = 0;
};

// The stream to standard output.
extern OutputStream output_stream;

} // namespace pcdialoge
