// getche: one key, without Enter, echoed.
#include "console/console.h"

#include "console/echo.h"
#include "console/ending.h"
#include "console/keyboard.h"
#include "console/layer_state.h"
#include "console/stream_access.h"

namespace console {

// From a pipe or file each byte is one key, echoed into standard output after
// all that cout wrote before, so that a transcript shows what a screen would.
static unsigned char read_stream_key()
{
    const int byte = StreamAccess::get_byte(cin);
    if (byte < 0)
        end_for_want_of_input();
    const unsigned char code = static_cast<unsigned char>(byte);
    const bool terminal = StreamAccess::to_terminal(cout);
    const Echo shown = echo_of(code, StreamAccess::column(cout), terminal);
    StreamAccess::put_bytes(cout, shown.bytes, shown.count);
    StreamAccess::set_column(cout, shown.column);
    if (terminal)
        StreamAccess::flush(cout);
    return code;
}

// A key with two codes gives them in two calls.
int getche()
{
    if (!keyboard::present())
        return read_stream_key();
    pc_keys::Codes& pending = layer_state.pending;
    if (pending.empty())
        pending.hold(keyboard::read_key());
    const unsigned char code = pending.take();
    keyboard::echo(code);
    return code;
}

} // namespace console
