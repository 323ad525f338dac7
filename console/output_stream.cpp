#include "console/output_stream.h"

#include "console/control_codes.h"
#include "console/sys.h"
#include "console/terminal.h"

#include <atomic>

namespace pcdialoge {

OutputStream output_stream(sys::standard_output, output_buffer);

void put_text(const char* text, std::size_t length) noexcept
{
    output_stream.put_text(text, length);
}

void end_insertion() noexcept
{
    output_stream.end_insertion();
}

// ---- where the bytes go ---------------------------------------------------

// Decided once: from then on an insertion into a stream ends without a call,
// and one at a terminal (or after the end has begun) calls here to go out.
void OutputStream::find_sink()
{
    sink_ = sys::is_terminal(fd_) ? Sink::terminal : Sink::stream;
    held_.keep = sink_ == Sink::terminal || at_once_ ? 0 : capacity;
    if (sink_ == Sink::stream)
        terminal::guard_abrupt_ends(); // what is held must not die with the process
}

void OutputStream::end_held_insertion()
{
    if (to_terminal() || at_once_)
        flush();
}

void OutputStream::flush()
{
    const OutputHeld held;
    if (held_.used == 0)
        return;
    set_column(column());
    writing_ = 1;
    sys::write_all(fd_, held_.bytes + written_, held_.used - written_);
    held_.used = written_ = counted_from_ = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst); // the buffer is empty before the flag says so
    writing_ = 0;
}

// The inline insertions copy their bytes through a char pointer, which may
// alias held_.used: the compiler keeps the copy before the count that
// covers it, and a signal never finds counted bytes that are not there.
void OutputStream::write_out_at_signal()
{
    const std::size_t used = held_.used;
    if (writing_ || used <= written_)
        return;
    sys::write_all(fd_, held_.bytes + written_, used - written_);
    written_ = used;
}

void OutputStream::put_bytes_through_flushes(const char* bytes, std::size_t n)
{
    while (n > 0) {
        if (held_.used == capacity)
            flush();
        const std::size_t room = capacity - held_.used;
        const std::size_t take = n < room ? n : room;
        std::memcpy(held_.bytes + held_.used, bytes, take);
        held_.used += take;
        bytes += take;
        n -= take;
    }
}

void OutputStream::put_text(const char* text, std::size_t length)
{
    if (length == 0) // an empty std::string_view may hold no pointer at all
        return;
    for (const void* line_feed; (line_feed = std::memchr(text, '\n', length)) != nullptr;) {
        const auto run = static_cast<std::size_t>(static_cast<const char*>(line_feed) - text);
        put_bytes(text, run);
        end_line();
        text += run + 1;
        length -= run + 1;
    }
    put_bytes(text, length);
}

// ---- the cursor's column ----------------------------------------------------

// Counted only when asked for (by the echo of a key, and at a flush), so that
// writing a text costs no more than copying it: from the last carriage return
// held, or else from where the column was noted, forward to the end. A tab
// moves to the next multiple of 8, as at a terminal; other control bytes and
// UTF-8's continuation bytes take no column.
unsigned OutputStream::column() const
{
    const OutputHeld held;
    std::size_t from = held_.used;
    while (from > counted_from_ && held_.bytes[from - 1] != '\r')
        --from;
    unsigned column = from > counted_from_ ? 0 : column_;
    for (std::size_t i = from; i < held_.used; ++i) {
        const unsigned char c = static_cast<unsigned char>(held_.bytes[i]);
        if (c == control::tab)
            column = (column / 8 + 1) * 8;
        else if (!control::is_control_code(c) && (c < 0x80 || c >= 0xc0))
            ++column;
    }
    return column;
}

} // namespace pcdialoge
