/*
 * Puts all POSIX-side state back to its defaults, keys typed ahead included.
 */
#include "console/fresh_start.h"

#include "console/posix/state.h"

namespace pcdialoge {

void fresh_platform_state()
{
    state = State{};
}

} // namespace pcdialoge
