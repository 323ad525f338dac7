// Keys from the keyboard of the console the program runs at: what getche
// asks of the platform when standard input is a terminal or console.
#pragma once

namespace console::keyboard {

// Tells whether keys come from a keyboard, putting the terminal into key mode
// at the first call; false when standard input is a pipe or a file.
bool present();

// Waits for the next code of a key: a key with two codes gives them in two
// calls. The end of the input ends the program with status 1.
unsigned char read_code();

// Echoes a code at the keyboard's screen, at the cursor that output and echo share.
void echo(unsigned char code);

} // namespace console::keyboard
