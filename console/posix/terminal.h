// A POSIX terminal's mode while keys are read one at a time, its line mode
// while a line is read, and its restore.
//
// Key mode is entered by a key read and left by a line read (but one that
// finds keys typed ahead in key mode, which edits them itself); from the first
// key read on, every end of the program puts the terminal's own settings
// back. Once they are back (restore), key mode is never entered again: the
// program is ending.
#pragma once

#include "console/terminal.h"

namespace pcdialoge::terminal {

// Enters key mode on standard input, unless restore came first; false when
// standard input is no terminal.
bool enter_key_mode();

// Puts the terminal's own settings (its line mode) back until the next
// enter_key_mode; nothing when key mode is off.
void enter_line_mode();

// Tells the signal handlers whether a key read waits now: a handler of the
// program's that returns then finds key mode put back at once.
void wait_for_key(bool waiting);

// Puts back the terminal's own settings; safe to call twice, and from a signal handler.
void restore();

// The terminal's erase character as its own settings have it now, or -1 for none.
int erase_key();

} // namespace pcdialoge::terminal
