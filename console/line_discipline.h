// A terminal's line editing done by the layer itself, for two screens: the
// browser's, which has none of its own, and a POSIX terminal in key mode,
// when a line read begins while keys typed ahead in key mode wait (the
// terminal's own line mode would take them unechoed and unedited). Typed
// bytes become lines, echoed and edited as at a Linux terminal in its line
// mode, with the editing keys the screen names.
//
// Printable characters (whole UTF-8 characters) are echoed and kept; an
// erase key takes back one character, never past the line's start; the kill
// key takes back the whole line; Enter (CR or LF) echoes CR LF and ends the
// line with "\n"; the end key on an empty line is the end of the input, on a
// line with text it hands over the text as it stands; the interrupt key
// echoes as ^C and is an interrupt. Escape sequences (cursor and function keys) edit nothing and
// are dropped whole; Escape alone, once a pause tells it so, is a key
// without a character and dropped too. A line holds at most `longest_line`
// bytes; a character beyond them rings the bell.
//
// The screen shows what the line holds, one column per character: a tab as
// blanks up to the next tab stop, a character that code page 437 lacks (a
// wide one among them) as "?", and an erase takes back exactly the columns
// its character took, across the end of a row as well.
#pragma once

#include <cstddef>

namespace pcdialoge {

class LineDiscipline {
public:
    static constexpr std::size_t longest_line = 4095;

    enum class Outcome : unsigned char { more, line, end, interrupt };

    // The editing keys, each a byte or `none`.
    static constexpr int none = -1;
    struct Keys {
        int erase;
        int other_erase;
        int kill;
        int end;
        int interrupt;
    };
    // A Linux terminal's own: DEL or ^H, Ctrl-U, Ctrl-D, Ctrl-C.
    static constexpr Keys linux_keys = {0x7f, '\b', 0x15, 0x04, 0x03};

    // Where the echo goes, on a screen `width` columns wide.
    using WriteEcho = void (*)(const char* bytes, std::size_t n);
    constexpr LineDiscipline(WriteEcho echo, unsigned width, Keys keys = linux_keys)
        : echo_(echo), width_(width), keys_(keys)
    {
    }

    // Begins a line whose echo starts at the cursor's column (counted from
    // the last carriage return, rows of `width` columns).
    void begin(unsigned column);
    // Takes one typed byte and tells what it completed.
    Outcome take(unsigned char byte);
    // Tells whether an Escape begun waits for the rest of its sequence ...
    bool in_sequence() const { return sequence_ != 0; }
    // ... and ends it, when a pause came instead: Escape alone, dropped.
    void pause() { sequence_ = 0; }
    // The line completed, "\n" included (but after a Ctrl-D), until forgotten.
    const char* line() const { return line_; }
    // The cursor's column after the echo, counted as begin's was.
    unsigned column() const { return base_ + cell_; }
    std::size_t size() const { return size_; }
    // Forgets the line completed: the next one begins.
    void forget() { size_ = 0; }

private:
    Outcome take_control(unsigned char byte);
    Outcome take_character(unsigned char byte);
    void show_character();
    void show(const char* bytes, std::size_t n, unsigned columns);
    void erase_character();
    void erase_line();
    std::size_t character_size(std::size_t at) const;
    unsigned columns_of_last(std::size_t& start) const;
    unsigned tab_columns(unsigned cell) const;
    void control_sequence(unsigned n, char final) const;

    WriteEcho echo_;
    unsigned width_;
    Keys keys_;
    char line_[longest_line + 1] = {};
    std::size_t size_ = 0;
    unsigned continuation_ = 0;  // bytes still due of the character begun
    bool dropping_ = false;      // ... which found no room
    unsigned char sequence_ = 0; // 0, or where an escape sequence stands: ESC, '[' or 'O'
    // The cell the cursor stands at, counted from the start of the line's
    // first row; after a character in a row's last column the cursor waits
    // there for the next character to begin the next row.
    unsigned base_ = 0;
    unsigned start_ = 0;
    unsigned cell_ = 0;
    bool pending_ = false;       // the cursor waits at a row's end
    std::size_t character_ = 0;  // where the character begun starts in the line
};

} // namespace pcdialoge
