// The terminal's mode while keys are read one at a time, and its restore.
//
// Key mode is entered at the first key read; from then on every end of the
// program puts the terminal's own settings back. Once they are back (restore),
// key mode is never entered again: the program is ending.
#pragma once

namespace pcdialoge::terminal {

// Enters key mode on standard input, unless restore came first; false when
// standard input is no terminal.
bool enter_key_mode();

// Puts back the terminal's own settings; safe to call twice, and from a signal handler.
void restore();

// All that the end of the program owes the terminal: its own settings back
// and, where the window closes with the program, the last screen held until
// a key is pressed.
void finish();

} // namespace pcdialoge::terminal
