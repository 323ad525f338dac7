#include "console/fresh_start.h"

#include "console/input_stream.h"
#include "console/layer_state.h"
#include "console/output_stream.h"

// The platform's own state: its folder alone is on this file's include path.
#include "state.h"

namespace pcdialoge {

void fresh_start()
{
    state = State{};
    layer_state = LayerState{};
    output_stream.reset();
    input_stream.reset();
}

} // namespace pcdialoge
