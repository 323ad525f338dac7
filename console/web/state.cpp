#include "console/web/state.h"

namespace pcdialoge {

// Constant-initialized, to zero: a static constructor of the program's own
// that reads finds it ready, whatever the order of the constructors.
constinit State state;

} // namespace pcdialoge
