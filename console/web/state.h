// All that the layer keeps between calls in the browser, in one place.
#pragma once

#include "console/key_sequences.h"
#include "console/line_discipline.h"

#include <cstddef>
#include <optional>

namespace pcdialoge {

// What the program writes, held until it waits or ends: each call out to the
// page costs more than the few bytes it carries.
struct Held {
    char bytes[16384] = {};
    std::size_t used = 0;
    bool echo = false; // what is held is the echo of typed keys
};

// Bytes typed ahead, taken from the page in a batch.
struct Typed {
    unsigned char bytes[256] = {};
    int next = 0;
    int end = 0;
};

// The typed line being read: the line discipline is made at the first line
// read (its echo and width are not zero), and a line complete is handed to
// cin in as many reads as it takes.
struct TypedLine {
    std::optional<LineDiscipline> editing;
    bool done = false;       // a line is complete ...
    std::size_t handed = 0;  // ... and this much of it has gone to the reader
};

// Each member starts at zero: the state needs no initial bytes in the program
// and no work before a static constructor of the program's own reads.
struct State {
    Held held;
    Typed typed;
    bool awaited = false;    // a byte was waited for since all was last shown
    bool main_called = false; // the page has called main: its calls are there
    KeySequences keys;       // given the erase key that xterm.js sends, DEL, at the first key mode
    TypedLine line;
};

extern State state;

} // namespace pcdialoge
