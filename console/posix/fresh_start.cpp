/*
 * Puts the layer's state back to its defaults and resets both streams, dropping output still held.
 */
#include "console/fresh_start.h"

#include "console/input_stream.h"
#include "console/layer_state.h"
#include "console/output_stream.h"
#include "console/posix/state.h"

namespace console {

void fresh_start()
{
    state = State{};
    layer_state = LayerState{};
    output_stream.reset();
    input_stream.reset();
}

} // namespace console
