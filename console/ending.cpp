#include "console/ending.h"

#include "console/keyboard.h"
#include "console/layer_state.h"
#include "console/terminal.h"

#include <cstdlib>

namespace pcdialoge {

LayerState layer_state;

void end_for_want_of_input()
{
    layer_state.end_status = 1;
    std::exit(1);
}

// Return from main and exit both end here, whatever the program did. The
// status is the layer's own end's, else 0: exit's status is not to be seen.
static struct AtTheEnd {
    ~AtTheEnd()
    {
        keyboard::drain();
        terminal::finish(layer_state.end_status);
    }
} at_the_end;

} // namespace pcdialoge
