/*
 * Defines the one state that browser input keeps between reads.
 */
#include "console/web/state.h"

#include "console/web/page.h"

namespace pcdialoge {

// Members not named here keep their header defaults.
State state = {.line = LineDiscipline(page::write, page::columns)};

} // namespace pcdialoge
