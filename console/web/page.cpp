#include "console/web/page.h"

#include <emscripten.h>

// Module.pcdialoge is the page's: readByte(timeout) gives a promise of the
// next byte typed (or -1), write(bytes) writes a Uint8Array to the terminal.
EM_ASYNC_JS(int, page_read_byte, (int timeout_ms), { return await Module.pcdialoge.readByte(timeout_ms); });

EM_JS(void, page_write, (const char* bytes, int n), { Module.pcdialoge.write(HEAPU8.slice(bytes, bytes + n)); });

namespace pcdialoge::page {

int read_byte(int timeout_ms)
{
    return page_read_byte(timeout_ms);
}

void write(const char* bytes, std::size_t n)
{
    page_write(bytes, static_cast<int>(n));
}

} // namespace pcdialoge::page
