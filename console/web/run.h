// The program's run as the page makes it: the page makes the program's
// instance (which runs the static constructors), gives it its calls and
// calls main through ccall; every end reaches the page through quit.
#pragma once

#include "console/web/state.h"

namespace pcdialoge::run {

// Waits until the page has called main, as a static constructor that reads
// must: before that the page has not given its calls.
void wait_for_page();

// Returns at once within main; waits in a static constructor (see wait_for_page).
inline void wait_for_main()
{
    if (!state.main_called)
        wait_for_page();
}

} // namespace pcdialoge::run
