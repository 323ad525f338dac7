// exit on the page. Emscripten's own runs the atexit handlers and static
// destructors only while no call of the page waits on the program, and so
// not after the first read (the page's call of main waits across every
// read); and it hands the page the status as given. This one runs them
// always, in the order Linux does (the last registered first), and ends with
// the status's low 8 bits, as Linux and Windows do. The page calls it with
// main's return value too.
#include <emscripten.h>

extern "C" [[noreturn]] void exit(int status)
{
    emscripten_force_exit(status & 0xff);
}
