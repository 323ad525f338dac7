// printf, std::cout and std::cerr of the program's own. The C library writes
// standard output and error through __wasi_fd_write, which Emscripten sends
// to the browser's console; here both go to the page's terminal as at a Linux
// terminal: in order with cout's output (standard output keeps the C
// library's line buffering, standard error none), each line feed as CR LF.
// Linked only into a program that uses the C library's streams.
#include "console/output_stream.h"

#include <cstdio>
#include <cstdlib>
#include <wasi/api.h>

extern "C" __wasi_errno_t __wasi_fd_write(__wasi_fd_t fd, const __wasi_ciovec_t* parts, size_t count,
                                          __wasi_size_t* written)
{
    if (fd != 1 && fd != 2)
        return __WASI_ERRNO_BADF;
    __wasi_size_t total = 0;
    for (size_t i = 0; i < count; ++i) {
        pcdialoge::output_stream.put_text(reinterpret_cast<const char*>(parts[i].buf), parts[i].buf_len);
        total += parts[i].buf_len;
    }
    pcdialoge::output_stream.end_insertion();
    *written = total;
    return __WASI_ERRNO_SUCCESS;
}

namespace pcdialoge {

static void write_out_the_streams()
{
    std::fflush(nullptr);
}

// Emscripten's exit leaves the C library's streams as they are once the
// page has them write elsewhere. Registered before every constructor and
// atexit handler of the program's own, the flush runs after them all, as
// Linux writes out the streams after the atexit handlers and destructors.
[[gnu::constructor(101)]] static void write_out_the_streams_at_the_end()
{
    std::atexit(write_out_the_streams);
}

} // namespace pcdialoge
