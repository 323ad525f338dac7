// How a key's code is echoed as bytes: as the old console showed it, with
// Enter (13), the bell (7), Backspace (8) and the line feed (10) acting on the
// cursor, and every other code its code page 437 glyph, in UTF-8.
#pragma once

#include <cstddef>

namespace pcdialoge {

// The bytes that echo a code with the cursor at column, and the column after them.
struct Echo {
    char bytes[4];
    std::size_t count;
    unsigned column;
};

// At a terminal, 10 moves down by an index, since the terminal's own output
// processing would add a carriage return to a line feed; in a stream it is
// the byte 10 itself.
Echo echo_of(unsigned char code, unsigned column, bool terminal);

// The column to give where the screen's column is not known: a backspace is
// then written, for the terminal to stop at the start of its line.
constexpr unsigned unknown_column = ~0u;

} // namespace pcdialoge
