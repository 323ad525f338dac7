#include "console/ending.h"

#include <cstdlib>

namespace console {

static int layer_status = 0;

void end_for_want_of_input()
{
    layer_status = 1;
    std::exit(1);
}

int status_of_the_end()
{
    return layer_status;
}

} // namespace console
