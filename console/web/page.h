// The page the program runs in: its terminal (xterm.js) and the bytes typed
// there. The page gives these calls in JavaScript; the program waits in
// them without a thread, its stack put aside until the page answers.
#pragma once

#include <cstddef>

namespace pcdialoge::page {

// The terminal's width: the PC's text screen.
constexpr unsigned columns = 80;

// Waits for the next byte typed, at most timeout_ms (without end when
// negative); -1 when none came in time. All written is out before it waits.
int read_byte(int timeout_ms);

// Writes bytes to the terminal, after all written before; they may be held
// until the program waits or ends (the page takes them then).
void write(const char* bytes, std::size_t n);

// Writes the echo of typed keys as write does; the page shows it but does not
// say it, since a screen reader says each key as it is typed.
void write_echo(const char* bytes, std::size_t n);

// Hands all that is held to the terminal.
void flush();

// Shows all that is written on the screen at once, not only at the next
// wait, when the byte last read was waited for: the echo of a key the user
// has just typed is drawn in the frame after it, its answer when the
// program next waits. Keys typed ahead keep their echoes held, for one write.
void show_if_awaited();

} // namespace pcdialoge::page
