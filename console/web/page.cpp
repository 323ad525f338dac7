#include "console/web/page.h"

#include "console/web/run.h"
#include "console/web/state.h"

#include <emscripten.h>

#include <cstring>

// Module.pcdialoge is the page's: takeBytes(n) gives up to n bytes typed
// ahead (none when none wait; a Uint8Array to be copied during the call),
// readByte(timeout) a promise of the next byte typed (or -1), write(bytes)
// writes a Uint8Array to the terminal (a view of the program's memory, to be
// copied during the call), echo(bytes) writes the echo of typed keys, and
// show(bytes) writes it and has the terminal show all written so far at once.
EM_JS(int, page_take_bytes, (unsigned char* at, int n), {
    const bytes = Module.pcdialoge.takeBytes(n);
    HEAPU8.set(bytes, at);
    return bytes.length;
});

EM_ASYNC_JS(int, page_read_byte, (int timeout_ms), { return await Module.pcdialoge.readByte(timeout_ms); });

// Before the page has called main, it has no calls yet: see web/run.cpp.
EM_JS(void, page_write, (const char* bytes, int n), {
    const written = HEAPU8.subarray(bytes, bytes + n);
    if (Module.pcdialogeRun.mainCalled)
        Module.pcdialoge.write(written);
    else
        Module.pcdialogeRun.written.push(written.slice());
});

EM_JS(void, page_echo, (const char* bytes, int n), { Module.pcdialoge.echo(HEAPU8.subarray(bytes, bytes + n)); });

EM_JS(void, page_show, (const char* bytes, int n), { Module.pcdialoge.show(HEAPU8.subarray(bytes, bytes + n)); });

namespace pcdialoge::page {

static void hand_over(const char* bytes, std::size_t n, bool echo)
{
    if (echo)
        page_echo(bytes, static_cast<int>(n));
    else
        page_write(bytes, static_cast<int>(n));
}

// Each call out to the page costs more than the few bytes it carries, and
// the page shows nothing before the program waits anyway: what is written
// is held until then, and what is typed ahead is taken in a batch. The
// program's output and the echo of keys are held apart, each handed over as
// what it is.
void flush()
{
    Held& held = state.held;
    if (held.used > 0)
        hand_over(held.bytes, held.used, held.echo);
    held.used = 0;
}

static void hold(const char* bytes, std::size_t n, bool echo)
{
    Held& held = state.held;
    if (held.used + n > sizeof held.bytes || held.echo != echo)
        flush();
    held.echo = echo;
    if (n > sizeof held.bytes)
        return hand_over(bytes, n, echo);
    std::memcpy(held.bytes + held.used, bytes, n);
    held.used += n;
}

void write(const char* bytes, std::size_t n)
{
    hold(bytes, n, false);
}

void write_echo(const char* bytes, std::size_t n)
{
    hold(bytes, n, true);
}

// A byte typed ahead is taken without putting the program's stack aside.
int read_byte(int timeout_ms)
{
    run::wait_for_main();
    Typed& typed = state.typed;
    if (typed.next == typed.end) {
        typed.next = 0;
        typed.end = page_take_bytes(typed.bytes, sizeof typed.bytes);
    }
    if (typed.next < typed.end)
        return typed.bytes[typed.next++];
    flush();
    state.awaited = true;
    return page_read_byte(timeout_ms);
}

void show_if_awaited()
{
    if (!state.awaited)
        return;
    state.awaited = false;
    Held& held = state.held;
    page_show(held.bytes, static_cast<int>(held.used));
    held.used = 0;
}

} // namespace pcdialoge::page

// The page calls this at every end, as the last bytes need: after the
// layer's own end (return, exit), and where there is none (a fault, Ctrl-C).
extern "C" EMSCRIPTEN_KEEPALIVE void pcdialoge_page_flush()
{
    pcdialoge::page::flush();
}
