// The ends that the layer itself makes, and the status they leave.
#pragma once

namespace console {

// Ends the program because a read found nothing it could use (no number
// where one is expected, or the end of the input): what cout holds is
// written out, the terminal gets its settings back, and the status is 1.
[[noreturn]] void end_for_want_of_input();

// The status of the end that the layer made; 0 when the program ended by
// returning from main (or by exit, whose status the layer does not see).
int status_of_the_end();

} // namespace console
