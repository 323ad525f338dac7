#include "console/line_discipline.h"

namespace pcdialoge {

// The bytes that a UTF-8 character has after its first; 0 for ASCII and for
// a byte that begins no character (kept as a character of its own).
static unsigned continuation_of(unsigned char lead)
{
    return lead >= 0xf0 && lead < 0xf8 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
}

static bool is_continuation(unsigned char byte)
{
    return (byte & 0xc0) == 0x80;
}

LineDiscipline::Outcome LineDiscipline::take(unsigned char byte)
{
    if (sequence_ != 0) {
        // ESC [ and ESC O sequences end at their final byte; ESC and one byte are a key.
        const bool ends = sequence_ == 0x1b ? byte != '[' && byte != 'O' : byte >= 0x40 && byte <= 0x7e;
        sequence_ = ends ? 0 : sequence_ == 0x1b ? byte : sequence_;
        return Outcome::more;
    }
    if (continuation_ > 0 && is_continuation(byte))
        return take_character(byte);
    continuation_ = 0;
    dropping_ = false;
    switch (byte) {
    case '\r':
    case '\n':
        line_[size_++] = '\n';
        echo_("\r\n", 2);
        return Outcome::line;
    case 0x7f:
    case '\b':
        erase_character();
        return Outcome::more;
    case 0x15: // Ctrl-U
        erase_line();
        return Outcome::more;
    case 0x04: // Ctrl-D
        return size_ == 0 ? Outcome::end : Outcome::line;
    case 0x03: // Ctrl-C
        echo_("^C", 2);
        return Outcome::interrupt;
    case 0x1b:
        sequence_ = 0x1b;
        return Outcome::more;
    default:
        if (byte < 0x20 && byte != '\t')
            return Outcome::more; // other control keys edit nothing
        continuation_ = continuation_of(byte);
        return take_character(byte);
    }
}

// The first byte of a character decides whether all of it has room.
LineDiscipline::Outcome LineDiscipline::take_character(unsigned char byte)
{
    if (!is_continuation(byte) || continuation_ == 0) {
        dropping_ = size_ + 1 + continuation_ > longest_line;
        if (dropping_)
            echo_("\a", 1);
    } else {
        --continuation_;
    }
    if (dropping_)
        return Outcome::more;
    line_[size_++] = static_cast<char>(byte);
    echo_(line_ + size_ - 1, 1);
    return Outcome::more;
}

void LineDiscipline::erase_character()
{
    if (size_ == 0)
        return;
    while (size_ > 1 && is_continuation(static_cast<unsigned char>(line_[size_ - 1])))
        --size_;
    --size_;
    echo_("\b \b", 3);
}

void LineDiscipline::erase_line()
{
    while (size_ > 0)
        erase_character();
}

} // namespace pcdialoge
