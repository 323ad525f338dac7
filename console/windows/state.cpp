#include "console/windows/state.h"

namespace pcdialoge {

State state;

} // namespace pcdialoge
