// The console services the programs are written against, and nothing else:
// `cout`, `cin`, `getche` and `exit`. A program includes this header and says
// `using namespace console;`.
#pragma once

#include "console/input.h"
#include "console/output.h"

#include <cstdlib>

namespace console {

// Reads one key without waiting for Enter, echoes it, and returns its code 0-255.
// A key that has no character gives 0, and its scan code at the next call. The
// end of the input ends the program with status 1.
int getche();

// Ends the process with status (0-255). It is the C library's own exit, so
// that `exit` means one function whatever else a program includes: on the way
// out, what cout holds is written out and the terminal gets its settings back.
using std::exit;

} // namespace console
