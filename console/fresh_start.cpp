#include "console/fresh_start.h"

#include "console/input_stream.h"
#include "console/layer_state.h"
#include "console/output_stream.h"

namespace pcdialoge {

void fresh_start()
{
    fresh_platform_state();
    layer_state = LayerState{};
    output_stream.reset();
    input_stream.reset();
}

} // namespace pcdialoge
