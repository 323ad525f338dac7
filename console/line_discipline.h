// A terminal's line editing done by the layer itself, for two screens: the
// browser's, which has none of its own, and a POSIX terminal in key mode,
// when a line read begins while keys typed ahead in key mode wait (the
// terminal's own line mode would take them unechoed and unedited). Typed
// bytes become lines, echoed and edited as at a Linux terminal in its line
// mode, with the editing keys the screen names.
//
// Printable characters (whole UTF-8 characters) are echoed and kept; an
// erase key takes back one character, never past the line's start; the word
// erase key the last word and the blanks after it, as Linux does (a word is
// letters, digits and _); the kill key the whole line; Enter (CR or LF)
// echoes CR LF and ends the line with "\n", and so does an end-of-line key,
// which stays in the line; the end key on an empty line is the end of the
// input, on a line with text it hands over the text as it stands; the
// literal-next key makes the next byte a character, whatever it is; the
// reprint key shows the line anew on a row of its own; the flow control keys
// are dropped; the interrupt, quit and suspend keys echo as ^C (their caret
// form) and are a signal. What the terminal reports of its own accord
// (mouse, focus and cursor reports, answers in strings, a paste's markers)
// is dropped whole, as the key decoder tells it; Escape alone is told by a
// pause. Any other control key, and the bytes of a cursor or function key,
// are text in a terminal's line mode (`controls_are_text`: kept, and shown
// as ^X, as Linux echoes them) and else edit nothing and are dropped. A
// line holds at most `longest_line` bytes; a character beyond them rings the
// bell. A key in the keyboard protocol's forms, where the screen may send
// them, is the same key in the older forms (protocol_line_keys.h).
//
// The screen shows what the line holds, one column per character: a tab as
// blanks up to the next tab stop, a control character as two, a character
// that code page 437 lacks (a wide one among them) as "?" (in a terminal's
// line mode as its own bytes, which is what the terminal echoes), and an
// erase takes back exactly the columns its character took, across the end of
// a row as well.
#pragma once

#include "console/control_codes.h"
#include "console/escape_run.h"

#include <cstddef>

namespace pcdialoge {

// The keys that edit a line, each a byte or none.
constexpr int no_editing_key = -1;
struct EditingKeys {
    int erase;
    int other_erase;
    int kill;
    int end;
    int interrupt;
    // Keys of a terminal's line mode beside those: none unless given.
    int word_erase = no_editing_key;
    int literal_next = no_editing_key;
    int reprint = no_editing_key;
    int quit = no_editing_key;
    int suspend = no_editing_key;
    int end_of_line = no_editing_key;
    int other_end_of_line = no_editing_key;
    int stop_output = no_editing_key;
    int start_output = no_editing_key;
    bool controls_are_text = false;
    // Keys typed ahead may come in the keyboard protocol's forms (the
    // terminal spoke it until the line began): each is taken as the key's
    // bytes in the older forms, as the terminal's line mode would have had it.
    bool protocol_forms = false;
};

class LineDiscipline {
public:
    static constexpr std::size_t longest_line = 4095;

    enum class Outcome : unsigned char { more, line, end, interrupt };
    // The signal an interrupt outcome stands for: which key made it.
    enum class Signal : unsigned char { interrupt, quit, suspend };

    // The editing keys, each a byte or `none`.
    static constexpr int none = no_editing_key;
    using Keys = EditingKeys;
    // A Linux terminal's own: DEL or ^H, Ctrl-U, Ctrl-D, Ctrl-C.
    static constexpr Keys linux_keys = {control::del, control::backspace, 0x15, 0x04, 0x03};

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
    bool in_sequence() const { return run_.begun(); }
    // ... how long a wait for its next byte may take before it is a pause ...
    int patience_ms() const { return run_.patience_ms(); }
    // ... and takes the pause that came instead: Escape alone, or a sequence
    // cut short, is a key; a report cut short is dropped.
    void pause();
    // Which key the last interrupt outcome came from.
    Signal signal() const { return signal_; }
    // The line completed, "\n" included (but after a Ctrl-D), until forgotten.
    const char* line() const { return line_; }
    // The cursor's column after the echo, counted as begin's was.
    unsigned column() const { return base_ + cell_; }
    std::size_t size() const { return size_; }
    // Forgets the line completed: the next one begins.
    void forget() { size_ = 0; }

private:
    Outcome take_key(unsigned char byte);
    bool edit(unsigned char byte);
    Outcome take_in_run(unsigned char byte);
    Outcome take_character(unsigned char byte);
    Outcome end_line(unsigned char last);
    Outcome signal_key(Signal which, unsigned char byte);
    void take_text(unsigned char byte);
    void begin_run(unsigned char byte);
    void take_key_as_text(std::size_t size);
    bool take_protocol_key(Outcome& outcome);
    void finish_character_begun();
    void show_character(std::size_t from, std::size_t to);
    void show_byte(unsigned char byte);
    void show(const char* bytes, std::size_t n, unsigned columns);
    void erase_character();
    void erase_word();
    void erase_line();
    void reprint(unsigned char byte);
    std::size_t character_size(std::size_t at) const;
    unsigned columns_at(std::size_t at, unsigned cell) const;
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
    bool literal_ = false;       // the next byte is a character, whatever it is
    Signal signal_ = Signal::interrupt;
    EscapeRun run_;              // an escape sequence begun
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
