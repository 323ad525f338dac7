// Keys from the page's terminal: the bytes xterm.js sends for them are an
// xterm's, decoded as at a Linux terminal; the echo goes to the same screen
// as the output, at the cursor they share, and is shown at once.
#include "console/keyboard.h"

#include "console/echo.h"
#include "console/output_stream.h"
#include "console/key_loop.h"
#include "console/sys.h"
#include "console/web/page.h"
#include "console/web/state.h"

namespace pcdialoge::keyboard {

// The page's terminal has no modes: its keys are always there.
bool enter_key_mode()
{
    return true;
}

void set_up()
{
}

pc_keys::Key read_key()
{
    return read_key_from(state.keys, page::read_byte);
}

// The page's lines go through the layer's own line discipline, never through
// the key decoder: there is no mode to leave.
void leave_key_mode()
{
}

std::size_t read_line(void* buf, std::size_t n)
{
    return sys::read(sys::standard_input, buf, n);
}

// What the page's terminal sends after the end reaches no one: there is
// nothing to leave behind.
void drain()
{
}

void echo(unsigned char code)
{
    const Echo shown = echo_of(code, output_stream.column(), true);
    page::write(shown.bytes, shown.count);
    output_stream.set_column(shown.column);
    page::show_if_awaited();
}

} // namespace pcdialoge::keyboard
