// A Windows console's mode while keys are read one at a time, its own modes
// (line input, echo) while a line is read, and their restore.
//
// Key mode is entered by a key read and left by a line read; from the first
// key read on, every end of the program puts the console's own modes back.
// Once they are back (restore), key mode is never entered again: the
// program is ending.
#pragma once

#include "console/terminal.h"

namespace pcdialoge::terminal {

// Enters key mode on standard input, unless restore came first; false when
// standard input is no console.
bool enter_key_mode();

// Puts the console's own modes back until the next enter_key_mode; nothing
// when key mode is off.
void enter_line_mode();

// Puts back the console's own modes; safe to call twice, and from the
// control handler's thread.
void restore();

} // namespace pcdialoge::terminal
