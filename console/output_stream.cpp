#include "console/output_stream.h"

#include "console/sys.h"


namespace pcdialoge {

static char cout_buffer[OutputStream::capacity];
OutputStream output_stream(sys::standard_output, cout_buffer);

// ---- where the bytes go ---------------------------------------------------

void OutputStream::find_sink()
{
    sink_ = sys::is_terminal(fd_) ? Sink::terminal : Sink::stream;
}

void OutputStream::flush()
{
    if (used_ == 0)
        return;
    set_column(column());
    sys::write_all(fd_, buf_, used_);
    used_ = 0;
    counted_from_ = 0;
}

void OutputStream::put_bytes_through_flushes(const char* bytes, std::size_t n)
{
    while (n > 0) {
        if (used_ == capacity)
            flush();
        const std::size_t room = capacity - used_;
        const std::size_t take = n < room ? n : room;
        std::memcpy(buf_ + used_, bytes, take);
        used_ += take;
        bytes += take;
        n -= take;
    }
}

// ---- the cursor's column ----------------------------------------------------

// Counted only when asked for (by the echo of Backspace, and at a flush), so
// that writing a text costs no more than copying it.
unsigned OutputStream::column() const
{
    unsigned column = column_;
    for (std::size_t i = counted_from_; i < used_; ++i) {
        const unsigned char c = static_cast<unsigned char>(buf_[i]);
        if (c == '\r')
            column = 0;
        else if (c >= 0x20 && c != 0x7f && (c < 0x80 || c >= 0xc0)) // not a continuation byte
            ++column;
    }
    return column;
}

// ---- numbers ----------------------------------------------------------------

OutputStream& OutputStream::operator<<(std::int16_t number)
{
    return *this << static_cast<std::int32_t>(number);
}

OutputStream& OutputStream::operator<<(std::int32_t number)
{
    char digits[11];
    char* const end = digits + sizeof digits;
    char* p = end;
    // The magnitude in unsigned arithmetic, so that -2147483648 needs no care.
    std::uint32_t magnitude = static_cast<std::uint32_t>(number);
    if (number < 0)
        magnitude = 0u - magnitude;
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        *--p = '-';
    put_bytes(p, static_cast<std::size_t>(end - p));
    end_insertion();
    return *this;
}

} // namespace pcdialoge
