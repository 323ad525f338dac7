#include "console/ending.h"

#include "console/layer_state.h"
#include "console/terminal.h"

#include <cstdlib>

namespace pcdialoge {

LayerState layer_state;

void end_for_want_of_input()
{
    std::exit(1);
}

// Return from main and exit both end here, whatever the program did.
static struct AtTheEnd {
    ~AtTheEnd() { terminal::finish(); }
} at_the_end;

} // namespace pcdialoge
