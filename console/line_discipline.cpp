#include "console/line_discipline.h"

#include "console/codepage.h"

namespace pcdialoge {

using utf8::is_continuation;

// The bytes that a UTF-8 character has after its first; 0 for ASCII and for
// a byte that begins no character (kept as a character of its own).
static unsigned continuation_of(unsigned char lead)
{
    const unsigned length = utf8::length_of(lead);
    return length > 1 ? length - 1 : 0;
}

void LineDiscipline::begin(unsigned column)
{
    // A prompt that filled its last row leaves the cursor waiting at that row's end.
    pending_ = column > 0 && column % width_ == 0;
    start_ = pending_ ? width_ : column % width_;
    cell_ = start_;
    base_ = column - start_;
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
    if (continuation_ > 0 && !dropping_)
        show_character(); // a character cut short, kept as it stands
    continuation_ = 0;
    dropping_ = false;
    if (byte == '\r' || byte == '\n') {
        line_[size_++] = '\n';
        echo_("\r\n", 2);
        begin(0);
        return Outcome::line;
    }
    return take_control(byte);
}

// The editing keys come before the characters, whichever bytes they are.
LineDiscipline::Outcome LineDiscipline::take_control(unsigned char byte)
{
    if (byte == keys_.erase || byte == keys_.other_erase) {
        erase_character();
        return Outcome::more;
    }
    if (byte == keys_.kill) {
        erase_line();
        return Outcome::more;
    }
    if (byte == keys_.end)
        return size_ == 0 ? Outcome::end : Outcome::line;
    if (byte == keys_.interrupt) {
        echo_("^C", 2);
        return Outcome::interrupt;
    }
    if (byte == 0x1b) {
        sequence_ = 0x1b;
        return Outcome::more;
    }
    if ((byte < 0x20 && byte != '\t') || byte == 0x7f)
        return Outcome::more; // other control keys edit nothing
    continuation_ = continuation_of(byte);
    return take_character(byte);
}

// The first byte of a character decides whether all of it has room.
LineDiscipline::Outcome LineDiscipline::take_character(unsigned char byte)
{
    if (!is_continuation(byte) || continuation_ == 0) {
        dropping_ = size_ + 1 + continuation_ > longest_line;
        if (dropping_)
            echo_("\a", 1);
        character_ = size_;
    } else {
        --continuation_;
    }
    if (dropping_)
        return Outcome::more;
    line_[size_++] = static_cast<char>(byte);
    if (continuation_ == 0)
        show_character();
    return Outcome::more;
}

// The character begun, as the program's code page shows it.
void LineDiscipline::show_character()
{
    const unsigned char lead = static_cast<unsigned char>(line_[character_]);
    if (lead == '\t') {
        static constexpr char blanks[] = "        ";
        const unsigned columns = tab_columns(cell_);
        show(blanks, columns, columns);
        return;
    }
    if (lead < 0x80) {
        show(line_ + character_, 1, 1);
        return;
    }
    utf8::Character character;
    bool whole = character.start(lead);
    for (std::size_t i = character_ + 1; whole && i < size_; ++i)
        whole = character.take(static_cast<unsigned char>(line_[i]));
    if (whole && character.complete() && codepage::code_of(character) != '?')
        show(line_ + character_, size_ - character_, 1);
    else
        show("?", 1, 1);
}

void LineDiscipline::show(const char* bytes, std::size_t n, unsigned columns)
{
    echo_(bytes, n);
    cell_ += columns;
    pending_ = cell_ % width_ == 0;
}

unsigned LineDiscipline::tab_columns(unsigned cell) const
{
    const unsigned column = cell % width_;
    const unsigned to_stop = 8 - column % 8;
    return to_stop < width_ - column ? to_stop : width_ - column;
}

// The bytes of the character that starts at line_[at], as take grouped
// them: a lead byte and the continuation bytes due to it, else one byte.
std::size_t LineDiscipline::character_size(std::size_t at) const
{
    const std::size_t due = at + utf8::length_of(static_cast<unsigned char>(line_[at]));
    std::size_t end = at + 1;
    while (end < size_ && end < due && is_continuation(static_cast<unsigned char>(line_[end])))
        ++end;
    return end - at;
}

// The columns the line's last character takes on the screen, and where it starts.
unsigned LineDiscipline::columns_of_last(std::size_t& start) const
{
    unsigned cell = start_;
    unsigned last = 0;
    for (std::size_t i = 0; i < size_; i += character_size(i)) {
        last = line_[i] == '\t' ? tab_columns(cell) : 1;
        cell += last;
        start = i;
    }
    return last;
}

// CSI n and its final byte: n > 0 and of at most three digits.
void LineDiscipline::control_sequence(unsigned n, char final) const
{
    char bytes[6] = {'\x1b', '['};
    std::size_t at = 2;
    if (n >= 100)
        bytes[at++] = static_cast<char>('0' + n / 100 % 10);
    if (n >= 10)
        bytes[at++] = static_cast<char>('0' + n / 10 % 10);
    bytes[at++] = static_cast<char>('0' + n % 10);
    bytes[at++] = final;
    echo_(bytes, at);
}

void LineDiscipline::erase_character()
{
    if (size_ == 0)
        return;
    std::size_t start = 0;
    const unsigned columns = columns_of_last(start);
    size_ = start;
    const unsigned row = pending_ ? cell_ / width_ - 1 : cell_ / width_;
    cell_ -= columns;
    if (!pending_ && cell_ / width_ == row) {
        for (unsigned i = 0; i < columns; ++i)
            echo_("\b \b", 3);
        return;
    }
    // Back across the end of a row, or from the row's last column, where a
    // backspace would not stand on the character: to the cell itself, then
    // the character's columns erased.
    if (row > cell_ / width_)
        echo_("\x1b[A", 3);
    control_sequence(cell_ % width_ + 1, 'G');
    control_sequence(columns, 'X');
    pending_ = false;
}

void LineDiscipline::erase_line()
{
    while (size_ > 0)
        erase_character();
}

} // namespace pcdialoge
