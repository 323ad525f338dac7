// Keys from the keyboard of the console the program runs at: what getche
// asks of the platform when standard input is a terminal or console. All
// output is out before getche waits for a key.
#pragma once

#include "console/pc_keys.h"

#include <cstddef>

namespace pcdialoge::keyboard {

// Puts the terminal into key mode; false when standard input is a pipe or a
// file, and then keys do not come from a keyboard.
bool enter_key_mode();

// Makes ready, once, at the first key mode, what the keyboard needs: the
// screen its echo goes to.
void set_up();

// Waits for the next key. The end of the input ends the program with status 1.
pc_keys::Key read_key();

// Echoes a code at the keyboard's screen, at the cursor that output and echo share.
void echo(unsigned char code);

// Gives the terminal its line mode until the next key read; a key begun is
// complete as it stands, so that no byte of the line joins it.
void leave_key_mode();

// Reads typed input for cin: up to n bytes, at most one line; 0 at the end
// of input. In the terminal's line mode; but where keys typed in key mode
// wait, in key mode with the layer's own line editing and echo, so that they
// are edited as typed into the line and those after it stay unread.
std::size_t read_line(void* buf, std::size_t n);

// At the end: reads what remains of a key sequence or a paste begun, and
// drops it, so that none of its bytes is left for whoever reads next; each
// byte is waited for no longer than the Escape pause.
void drain();

} // namespace pcdialoge::keyboard
