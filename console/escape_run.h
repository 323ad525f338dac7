// An escape sequence begun in a typed line, taken byte by byte until the key
// decoder tells what it was: a key, whose bytes the run keeps, or a report
// of the terminal's own (a mouse, focus or cursor report, an answer in a
// string, a paste's marker), which is no key and leaves nothing. Where a
// byte ends the sequence without belonging to it (a control key after a
// lone Escape, the next key after a report), that byte is the line's again.
#pragma once

#include "console/key_sequences.h"

#include <cstddef>

namespace pcdialoge {

class EscapeRun {
public:
    enum class End : unsigned char { none, key, report };

    // Begins a run with its Escape; erase: the decoder's erase key, or -1.
    void begin(unsigned char escape, int erase);
    // Tells whether a run is begun and not ended.
    bool begun() const { return size_ != 0; }
    // Takes the next byte; how the run ended, if it did, and in `belongs`
    // whether the byte is part of it.
    End take(unsigned char byte, bool& belongs);
    // No byte came within the patience: Escape alone or a sequence cut short
    // is a key, a report cut short is dropped; none while a string's end may
    // still follow.
    End pause();
    // How long a wait for the next byte may take before it is a pause.
    int patience_ms() const { return decoder_.patience_ms(); }
    // The bytes of the key the run ended as, until the next begin (a key's
    // sequence has room; bytes past it are not kept).
    const char* bytes() const { return bytes_; }
    std::size_t size() const { return ended_size_; }

private:
    End end(End how);
    void keep(unsigned char byte);

    KeySequences decoder_;
    int erase_ = -1;
    char bytes_[32] = {}; // room for a key event of the keyboard protocol, alternate keys and all
    unsigned char size_ = 0;
    unsigned char ended_size_ = 0;
};

// Takes out of a line that the terminal's own line mode read what the
// terminal reported into it, each report whole; keys' sequences stay. The
// bytes kept are moved to the front; returns their count.
std::size_t drop_reports(char* line, std::size_t n);

} // namespace pcdialoge
