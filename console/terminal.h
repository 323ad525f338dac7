// Terminal mode and the end of the program.
//
// Key mode is what single keys need of a terminal on standard input: no line
// editing, no echo by the system, no signal or flow-control keys and no CR to
// LF mapping; output processing stays as it was. It is entered once, at the
// first key read, and every way out of the program puts the terminal's own
// settings back: return from main, exit, end of input, and death by SIGINT,
// SIGTERM, SIGHUP, SIGQUIT or SIGPIPE (the program then dies by that signal).
// SIGTSTP gives the terminal back before the program stops, SIGCONT takes key
// mode up again. Keys typed ahead are never discarded.
#pragma once

namespace console {

namespace terminal {

// Enters key mode on standard input once; false when that is no terminal.
bool enter_key_mode();

// Puts back the terminal's settings; safe to call twice, and from a signal handler.
void restore();

// The terminal's erase character (usually DEL), or -1 when it has none.
int erase_character();

} // namespace terminal

// Writes out what cout holds, restores the terminal and ends with status (0-255).
[[noreturn]] void exit(int status);

} // namespace console
