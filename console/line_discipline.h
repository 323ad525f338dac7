// A terminal's line editing, for a screen that has none of its own (the
// browser's): typed bytes become lines, echoed and edited as at a Linux
// terminal in its line mode.
//
// Printable characters (whole UTF-8 characters) are echoed and kept; the
// erase key (DEL or ^H) takes back one character, never past the line's
// start; Ctrl-U takes back the whole line; Enter (CR or LF) echoes CR LF
// and ends the line with "\n"; Ctrl-D on an empty line is the end of the
// input, on a line with text it hands over the text as it stands; Ctrl-C is
// an interrupt. Escape sequences (cursor and function keys) edit nothing and
// are dropped whole. A line holds at most `longest_line` bytes; a character
// beyond them rings the bell.
#pragma once

#include <cstddef>

namespace pcdialoge {

class LineDiscipline {
public:
    static constexpr std::size_t longest_line = 4095;

    enum class Outcome : unsigned char { more, line, end, interrupt };

    // Where the echo goes.
    using Echo = void (*)(const char* bytes, std::size_t n);
    constexpr explicit LineDiscipline(Echo echo) : echo_(echo) {}

    // Takes one typed byte and tells what it completed.
    Outcome take(unsigned char byte);
    // The line completed, "\n" included (but after a Ctrl-D), until forgotten.
    const char* line() const { return line_; }
    std::size_t size() const { return size_; }
    // Forgets the line completed: the next one begins.
    void forget() { size_ = 0; }

private:
    Outcome take_character(unsigned char byte);
    void erase_character();
    void erase_line();

    Echo echo_;
    char line_[longest_line + 1] = {};
    std::size_t size_ = 0;
    unsigned continuation_ = 0;  // bytes still due of the character begun
    bool dropping_ = false;      // ... which found no room
    unsigned char sequence_ = 0; // 0, or where an escape sequence stands: ESC, '[' or 'O'
};

} // namespace pcdialoge
