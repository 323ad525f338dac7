// exit on the page. Emscripten's own runs the atexit handlers and static
// destructors only while no call of the page waits on the program, and so
// not after the first read (the page's call of main waits across every
// read); and it hands the page the status as given. This one runs them
// always, in the order Linux does (the last registered first), and ends with
// the status's low 8 bits, as Linux and Windows do. main's return ends
// through it too (web/run.cpp). An exit in a static constructor waits for the
// page's call of main, as a read there does: the page's end needs the calls
// it gives with that call.
#include "console/web/run.h"

#include <cstdlib>
#include <emscripten.h>

// No return, as <cstdlib> declares it.
extern "C" void exit(int status)
{
    pcdialoge::run::wait_for_main();
    emscripten_force_exit(status & 0xff);
}
