#include "console/layer_state.h"

namespace pcdialoge {

LayerState layer_state;

} // namespace pcdialoge
