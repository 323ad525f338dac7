// The ends of the program: the one the layer itself makes, and what every
// end owes the terminal.
#pragma once

namespace pcdialoge {

// Ends the program because a read found nothing it could use (no number
// where one is expected, or the end of the input): what cout holds is
// written out, the terminal gets its settings back, and the status is 1.
[[noreturn]] void end_for_want_of_input();

// What an end the program cannot finish owes, in a signal handler (a fatal
// signal, or before a handler of the program's own) or as the process dies
// of a crash: what cout holds is written out, and the rest of a file handed
// back; async-signal-safe.
void settle_abrupt_end();

// Takes back the rest of the file that settle_abrupt_end handed back: the
// handler returned, and the program reads on.
void take_up_after_handler();

} // namespace pcdialoge
