// The console services the programs are written against: `cout`, `cin`,
// `getche` and `exit`. A program includes this header and says
// `using namespace console;`.
#pragma once

#include "console/input.h"
#include "console/keys.h"
#include "console/output.h"
#include "console/terminal.h"
