// The ends the program cannot finish itself: what a signal handler, a crash
// or a console event owes before the process goes, and what a handler that
// returns takes back. Return from main and exit reach the layer's one end in
// ending.cpp on their own, and a read that finds nothing ends through
// want_of_input.h.
#pragma once

namespace pcdialoge {

// What an end the program cannot finish owes, in a signal handler (a fatal
// signal, or before a handler of the program's own) or as the process dies
// of a crash: what cout holds is written out, and the rest of a file handed
// back; async-signal-safe.
void settle_abrupt_end();

// Takes back the rest of the file that settle_abrupt_end handed back: the
// handler returned, and the program reads on.
void take_up_after_handler();

} // namespace pcdialoge
