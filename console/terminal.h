// What the end of the program owes the terminal or console it runs at. Each
// platform's own modes (key mode while keys are read, line mode while a line
// is read) are its own business: see its terminal.h.
#pragma once

namespace pcdialoge::terminal {

// All that the end of the program owes the terminal: its own settings back
// and, where the window closes with the program, the last screen held until
// a key is pressed.
void finish();

// From now on, every end of the process that it can still act on (a fatal
// signal at its default action, a crash, a console event) first writes out
// what cout holds, hands back the rest of a file and restores the terminal.
// Called as soon as the layer holds what such an end would lose: output
// held, input read ahead, key mode; a second call does nothing.
void guard_abrupt_ends();

} // namespace pcdialoge::terminal
