#include "console/line_discipline.h"

#include "console/codepage.h"
#include "console/control_codes.h"
#include "console/protocol_line_keys.h"

namespace pcdialoge {

using utf8::is_continuation;

// The bytes that a UTF-8 character has after its first; 0 for ASCII and for
// a byte that begins no character (kept as a character of its own).
static unsigned continuation_of(unsigned char lead)
{
    const unsigned length = utf8::length_of(lead);
    return length > 1 ? length - 1 : 0;
}

// The C0 bytes and DEL; a tab is a character with columns of its own.
static bool is_control(unsigned char byte)
{
    return control::is_control_code(byte) && byte != control::tab;
}

// Whether a character belongs to a word, as Linux's word erase tells it by
// the first byte: letters, digits and _, Latin-1's letters among them, and
// so every lead byte of UTF-8 but those of × and ÷.
static bool is_word_lead(unsigned char lead)
{
    if (lead >= 0xc0)
        return lead != 0xd7 && lead != 0xf7;
    return (lead >= '0' && lead <= '9') || (lead >= 'a' && lead <= 'z') || (lead >= 'A' && lead <= 'Z') ||
           lead == '_';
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
    if (run_.begun())
        return take_in_run(byte);
    if (continuation_ > 0 && is_continuation(byte))
        return take_character(byte);
    finish_character_begun();
    // Where keys come in the protocol's forms, the literal key is the key a
    // sequence stands for.
    if (literal_ && !(keys_.protocol_forms && byte == control::escape)) {
        literal_ = false;
        take_text(byte);
        return Outcome::more;
    }
    return take_key(byte);
}

void LineDiscipline::finish_character_begun()
{
    if (continuation_ > 0 && !dropping_)
        show_character(character_, size_); // a character cut short, kept as it stands
    continuation_ = 0;
    dropping_ = false;
}

// The keys that end a line or signal come first, then those that edit it,
// whichever bytes they are; as in Linux's line mode.
LineDiscipline::Outcome LineDiscipline::take_key(unsigned char byte)
{
    const Keys& keys = keys_;
    if (byte == keys.stop_output || byte == keys.start_output)
        return Outcome::more; // flow control is the terminal's, never the line's
    if (byte == keys.interrupt)
        return signal_key(Signal::interrupt, byte);
    if (byte == keys.quit)
        return signal_key(Signal::quit, byte);
    if (byte == keys.suspend)
        return signal_key(Signal::suspend, byte);
    if (byte == control::enter || byte == control::line_feed)
        return end_line(control::line_feed);
    if (byte == keys.end_of_line || byte == keys.other_end_of_line)
        return end_line(byte);
    if (byte == keys.end)
        return size_ == 0 ? Outcome::end : Outcome::line;
    if (edit(byte))
        return Outcome::more;
    if (byte == control::escape)
        begin_run(byte);
    else if (!is_control(byte) || keys.controls_are_text)
        take_text(byte);
    return Outcome::more;
}

// The keys that edit the line begun; false for any other byte.
bool LineDiscipline::edit(unsigned char byte)
{
    if (byte == keys_.erase || byte == keys_.other_erase) {
        erase_character();
    } else if (byte == keys_.word_erase) {
        erase_word();
    } else if (byte == keys_.kill) {
        erase_line();
    } else if (byte == keys_.literal_next) {
        echo_("^\b", 2); // the next byte's echo stands over the caret
        literal_ = true;
    } else if (byte == keys_.reprint) {
        reprint(byte);
    } else {
        return false;
    }
    return true;
}

LineDiscipline::Outcome LineDiscipline::end_line(unsigned char last)
{
    if (last != control::line_feed) {
        take_text(last); // an end-of-line key stays in the line, as typed
        finish_character_begun();
        return Outcome::line;
    }
    line_[size_++] = '\n';
    echo_("\r\n", 2);
    begin(0);
    return Outcome::line;
}

LineDiscipline::Outcome LineDiscipline::signal_key(Signal which, unsigned char byte)
{
    show_byte(byte);
    signal_ = which;
    return Outcome::interrupt;
}

// A byte that is a character of the line, whatever it is.
void LineDiscipline::take_text(unsigned char byte)
{
    if (continuation_ > 0 && is_continuation(byte)) {
        take_character(byte);
        return;
    }
    finish_character_begun();
    continuation_ = continuation_of(byte);
    take_character(byte);
}

// ---- an escape sequence begun ------------------------------------------------

// The key decoder tells a key from a report; in a terminal's line mode it
// knows no erase key, so that Escape and the erase key are two keys, as they
// are to the line mode.
void LineDiscipline::begin_run(unsigned char byte)
{
    run_.begin(byte, keys_.controls_are_text ? none : keys_.erase);
}

LineDiscipline::Outcome LineDiscipline::take_in_run(unsigned char byte)
{
    bool belongs = true;
    const EscapeRun::End end = run_.take(byte, belongs);
    if (end == EscapeRun::End::none)
        return Outcome::more;
    Outcome outcome = Outcome::more;
    if (end == EscapeRun::End::key && belongs && take_protocol_key(outcome))
        return outcome;
    literal_ = false; // the run was the literal key, if one was due: its bytes are text
    std::size_t size = run_.size();
    // Alt with Enter: Escape as text, then the line's own Enter.
    if (end == EscapeRun::End::key && belongs && keys_.controls_are_text && is_control(byte)) {
        belongs = false;
        --size;
    }
    if (end == EscapeRun::End::key)
        take_key_as_text(size);
    return belongs ? Outcome::more : take(byte);
}

// A key's bytes are text in a terminal's line mode, else dropped.
void LineDiscipline::take_key_as_text(std::size_t size)
{
    if (!keys_.controls_are_text)
        return;
    for (std::size_t i = 0; i < size; ++i)
        take_text(static_cast<unsigned char>(run_.bytes()[i]));
}

// A key of the keyboard protocol, as its bytes in the older forms: Escape
// (Alt's, and Escape's own) and a sequence are text, as in the line mode, and
// edit nothing where controls are no text (the page), as their older forms'
// runs; a character or control byte is the line's key. False for any other key.
bool LineDiscipline::take_protocol_key(Outcome& outcome)
{
    protocol_line_keys::LineKey key;
    const int erase = keys_.erase != none ? keys_.erase : control::del;
    if (!keys_.protocol_forms ||
        !protocol_line_keys::line_key_of(run_.bytes(), run_.size(), static_cast<unsigned char>(erase), key))
        return false;
    const bool escape_begins = key.escape_first || key.sequence || (key.size == 1 && key.bytes[0] == control::escape);
    if (escape_begins && !literal_ && !keys_.controls_are_text)
        return true;
    if (escape_begins)
        literal_ = false; // Escape first: the literal key, as the older forms typed slowly give it
    if (key.escape_first)
        take_text(control::escape);
    for (std::size_t i = 0; i < key.size; ++i) {
        const unsigned char byte = static_cast<unsigned char>(key.bytes[i]);
        if (key.sequence || byte == control::escape)
            take_text(byte);
        else
            outcome = take(byte);
    }
    return true;
}

void LineDiscipline::pause()
{
    if (!run_.begun())
        return;
    const EscapeRun::End end = run_.pause();
    if (end != EscapeRun::End::none)
        literal_ = false;
    if (end == EscapeRun::End::key)
        take_key_as_text(run_.size());
}

// ---- characters and their columns ---------------------------------------------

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
        show_character(character_, size_);
    return Outcome::more;
}

// The character in line_[from, to), as the program's code page shows it, or
// in a terminal's line mode as the terminal echoes it.
void LineDiscipline::show_character(std::size_t from, std::size_t to)
{
    const unsigned char lead = static_cast<unsigned char>(line_[from]);
    if (lead == '\t') {
        static constexpr char blanks[] = "        ";
        const unsigned columns = tab_columns(cell_);
        show(blanks, columns, columns);
        return;
    }
    if (lead < 0x80) {
        show_byte(lead);
        return;
    }
    utf8::Character character;
    bool whole = character.start(lead);
    for (std::size_t i = from + 1; whole && i < to; ++i)
        whole = character.take(static_cast<unsigned char>(line_[i]));
    if (keys_.controls_are_text || (whole && character.complete() && codepage::code_of(character) != '?'))
        show(line_ + from, to - from, 1);
    else
        show("?", 1, 1);
}

// A byte as Linux echoes it: a control byte in its caret form (^C, ^? for DEL).
void LineDiscipline::show_byte(unsigned char byte)
{
    if (is_control(byte)) {
        const char caret[2] = {'^', static_cast<char>(byte ^ 0x40)};
        show(caret, 2, 2);
        return;
    }
    const char shown = static_cast<char>(byte);
    show(&shown, 1, 1);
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

// The columns the character at line_[at] takes when it stands at cell.
unsigned LineDiscipline::columns_at(std::size_t at, unsigned cell) const
{
    const unsigned char lead = static_cast<unsigned char>(line_[at]);
    return lead == '\t' ? tab_columns(cell) : is_control(lead) ? 2 : 1;
}

// The columns the line's last character takes on the screen, and where it starts.
unsigned LineDiscipline::columns_of_last(std::size_t& start) const
{
    unsigned cell = start_;
    unsigned last = 0;
    for (std::size_t i = 0; i < size_; i += character_size(i)) {
        last = columns_at(i, cell);
        cell += last;
        start = i;
    }
    return last;
}

// CSI n and its final byte: n > 0 and of at most three digits.
void LineDiscipline::control_sequence(unsigned n, char final) const
{
    char bytes[6] = {control::escape, '['};
    std::size_t at = 2;
    if (n >= 100)
        bytes[at++] = static_cast<char>('0' + n / 100 % 10);
    if (n >= 10)
        bytes[at++] = static_cast<char>('0' + n / 10 % 10);
    bytes[at++] = static_cast<char>('0' + n % 10);
    bytes[at++] = final;
    echo_(bytes, at);
}

// ---- editing ---------------------------------------------------------------------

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

// Back over what is no word, then over the word before it.
void LineDiscipline::erase_word()
{
    bool in_word = false;
    while (size_ > 0) {
        std::size_t start = 0;
        columns_of_last(start);
        const bool word = is_word_lead(static_cast<unsigned char>(line_[start]));
        if (in_word && !word)
            return;
        in_word = in_word || word;
        erase_character();
    }
}

void LineDiscipline::erase_line()
{
    while (size_ > 0)
        erase_character();
}

// The key's echo, then the line again on a row of its own.
void LineDiscipline::reprint(unsigned char byte)
{
    show_byte(byte);
    echo_("\r\n", 2);
    begin(0);
    for (std::size_t at = 0; at < size_; at += character_size(at))
        show_character(at, at + character_size(at));
}

} // namespace pcdialoge
