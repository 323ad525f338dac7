// getche: one key, without Enter, echoed.
#include "console/console.h"

#include "console/echo.h"
#include "console/input_stream.h"
#include "console/keyboard.h"
#include "console/layer_state.h"
#include "console/output_stream.h"
#include "console/threads.h"
#include "console/want_of_input.h"

namespace pcdialoge {

// From a pipe or file each byte is one key, echoed into standard output after
// all that cout wrote before, so that a transcript shows what a screen would;
// as at a terminal, the rest of a line that cin read stays for cin.
static unsigned char read_stream_key()
{
    const int byte = input_stream.get_key_byte();
    if (byte < 0)
        end_for_want_of_input();
    const unsigned char code = static_cast<unsigned char>(byte);
    const OutputHeld held;
    const bool terminal = output_stream.to_terminal();
    const Echo shown = echo_of(code, output_stream.column(), terminal);
    output_stream.put_bytes(shown.bytes, shown.count);
    output_stream.set_column(shown.column);
    if (terminal)
        output_stream.flush();
    return code;
}

// Tells whether keys come from a keyboard; its set-up comes with the first look.
static bool keyboard_present()
{
    if (!keyboard::enter_key_mode())
        return false;
    if (!layer_state.keyboard_set_up) {
        keyboard::set_up();
        layer_state.keyboard_set_up = true;
    }
    return true;
}

} // namespace pcdialoge

namespace console {

using namespace pcdialoge;

// A key with two codes gives them in two calls.
int getche()
{
    const InputHeld reading;
    if (!keyboard_present())
        return read_stream_key();
    pc_keys::Codes& pending = layer_state.pending;
    if (pending.empty()) {
        output_stream.flush(); // all output is out before the wait
        pending.hold(keyboard::read_key());
    }
    const unsigned char code = pending.take();
    const OutputHeld writing;
    keyboard::echo(code);
    return code;
}

void leave_key_mode()
{
    output_stream.flush();
    keyboard::leave_key_mode();
}

} // namespace console
