// The page's terminal has no modes: keys go to the key decoder when getche
// reads, typed lines to the line discipline when cin does, so there is no
// setting to put back at the end.
#include "console/terminal.h"

namespace pcdialoge::terminal {

void finish()
{
}

// A program on the page has no signals: what it holds goes out at every end
// through the page's own flush.
void guard_abrupt_ends()
{
}

} // namespace pcdialoge::terminal
