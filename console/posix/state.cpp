#include "console/posix/state.h"

namespace pcdialoge {

State state;

} // namespace pcdialoge
