// Keys from the page's terminal: the bytes xterm.js sends for them are an
// xterm's, decoded as at a Linux terminal; the echo goes to the same screen
// as the output, at the cursor they share.
#include "console/keyboard.h"

#include "console/echo.h"
#include "console/output_stream.h"
#include "console/sys.h"
#include "console/terminal.h"
#include "console/web/page.h"
#include "console/web/state.h"

namespace pcdialoge::keyboard {

bool present()
{
    return terminal::enter_key_mode();
}

pc_keys::Key read_key()
{
    output_stream.flush(); // all output is out before the wait
    KeySequences& keys = state.keys;
    pc_keys::Key key = {};
    while (!keys.take(key)) {
        // Within a key begun, a pause decides: Escape alone, or a sequence cut short.
        const int byte = page::read_byte(keys.in_key() ? keys.patience_ms() : -1);
        if (byte >= 0)
            keys.feed(static_cast<unsigned char>(byte));
        else
            keys.pause();
    }
    return key;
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
}

} // namespace pcdialoge::keyboard
