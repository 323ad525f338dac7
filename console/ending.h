// The ends of the program: the one the layer itself makes, and what every
// end owes the terminal.
#pragma once

namespace pcdialoge {

// Ends the program because a read found nothing it could use (no number
// where one is expected, or the end of the input): what cout holds is
// written out, the terminal gets its settings back, and the status is 1.
[[noreturn]] void end_for_want_of_input();

} // namespace pcdialoge
