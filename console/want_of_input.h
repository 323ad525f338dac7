// The end the layer makes itself, when a read finds nothing it could use. It
// sits below the streams and keyboards that call it, apart from the end of
// the layer (ending.cpp), which needs them.
#pragma once

#include <cstdlib>

namespace pcdialoge {

// Ends the program because a read found nothing it could use (no number
// where one is expected, or the end of the input): status 1, through exit and
// so through the layer's one end, which writes out what cout holds and gives
// the terminal its settings back.
[[noreturn]] inline void end_for_want_of_input()
{
    std::exit(1);
}

} // namespace pcdialoge
