#include "console/web/page.h"

#include <emscripten.h>

// Module.pcdialoge is the page's: takeByte() gives a byte typed ahead (or
// -1 when none waits), readByte(timeout) a promise of the next byte typed
// (or -1), write(bytes) writes a Uint8Array to the terminal (a view of the
// program's memory, to be copied during the call).
EM_JS(int, page_take_byte, (), { return Module.pcdialoge.takeByte(); });

EM_ASYNC_JS(int, page_read_byte, (int timeout_ms), { return await Module.pcdialoge.readByte(timeout_ms); });

EM_JS(void, page_write, (const char* bytes, int n), { Module.pcdialoge.write(HEAPU8.subarray(bytes, bytes + n)); });

namespace pcdialoge::page {

// A byte typed ahead is taken without putting the program's stack aside.
int read_byte(int timeout_ms)
{
    const int byte = page_take_byte();
    return byte >= 0 ? byte : page_read_byte(timeout_ms);
}

void write(const char* bytes, std::size_t n)
{
    page_write(bytes, static_cast<int>(n));
}

} // namespace pcdialoge::page
