// What the end of the program owes the terminal or console it runs at. Each
// platform's own modes (key mode while keys are read, line mode while a line
// is read) are its own business: see its terminal.h.
#pragma once

namespace pcdialoge::terminal {

// All that the end of the program owes the terminal: its own settings back
// and, where the window closes with the program, the last screen held until
// a key is pressed.
void finish();

} // namespace pcdialoge::terminal
