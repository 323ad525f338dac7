// All that the layer keeps between calls in the browser, in one place.
#pragma once

#include "console/key_sequences.h"
#include "console/line_discipline.h"

#include <cstddef>

namespace pcdialoge {

struct State {
    KeySequences keys{0x7f};   // xterm.js sends DEL for the erase key
    LineDiscipline line;       // typed lines, edited
    bool line_done = false;    // a line is complete ...
    std::size_t handed = 0;    // ... and this much of it has gone to the reader
};

extern State state;

} // namespace pcdialoge
