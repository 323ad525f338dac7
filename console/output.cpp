/*
 * Gathers texts and numbers in one buffer, which goes out when room runs short, after each
 * insertion at a terminal, and on destruction. The insertions keep column_ themselves, since
 * put_bytes does not touch it. Whether the sink is a terminal is asked once and remembered.
 */
#include "console/output.h"

#include "console/sys.h"

#include <unistd.h>

namespace console {

Output cout(STDOUT_FILENO);

Output::~Output()
{
    flush();
}

// ---- where the bytes go ---------------------------------------------------

bool Output::to_terminal()
{
    if (sink_ == Sink::unknown)
        sink_ = sys::is_terminal(fd_) ? Sink::terminal : Sink::stream;
    return sink_ == Sink::terminal;
}

void Output::flush()
{
    if (used_ > 0)
        sys::write_all(fd_, buf_, used_);
    // Emptied whatever became of the write, so bytes that could not go out are dropped, not sent
    // again.
    used_ = 0;
}

void Output::reserve(std::size_t n)
{
    if (capacity - used_ < n)
        flush();
}

void Output::end_insertion()
{
    if (to_terminal())
        flush();
}

// ---- insertions -----------------------------------------------------------

static bool advances_cursor(unsigned char c)
{
    // UTF-8 continuation bytes belong to the character before them.
    return c >= 0x20 && c != 0x7f && (c < 0x80 || c >= 0xc0);
}

Output& Output::operator<<(const char* text)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        // One byte of text adds at most two here, a line feed becoming CR LF.
        reserve(2);
        if (*p == '\n') {
            buf_[used_++] = '\r';
            column_ = 0;
        } else if (*p == '\r') {
            column_ = 0;
        } else if (advances_cursor(*p)) {
            ++column_;
        }
        buf_[used_++] = static_cast<char>(*p);
    }
    end_insertion();
    return *this;
}

Output& Output::operator<<(std::int16_t number)
{
    return *this << static_cast<std::int32_t>(number);
}

Output& Output::operator<<(std::int32_t number)
{
    // Just holds the longest result, -2147483648: a sign and ten digits, with no terminating null.
    char digits[11];
    char* end = digits + sizeof digits;
    char* p = end;
    // The magnitude in unsigned arithmetic, so that -2147483648 needs no care.
    std::uint32_t magnitude = static_cast<std::uint32_t>(number);
    if (number < 0)
        magnitude = 0u - magnitude;
    // The last digit comes first, so the array fills from its end; testing afterwards gives 0 its
    // one digit.
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        *--p = '-';
    put_bytes(p, static_cast<std::size_t>(end - p));
    column_ += static_cast<unsigned>(end - p);
    end_insertion();
    return *this;
}

void Output::put_bytes(const char* bytes, std::size_t n)
{
    while (n > 0) {
        // Flushes only a full buffer, so room is at least 1 and each pass makes progress.
        reserve(1);
        std::size_t room = capacity - used_;
        std::size_t take = n < room ? n : room;
        for (std::size_t i = 0; i < take; ++i)
            buf_[used_ + i] = bytes[i];
        used_ += take;
        bytes += take;
        n -= take;
    }
}

} // namespace console
