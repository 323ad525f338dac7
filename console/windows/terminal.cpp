// Key mode on a Windows console: no line input, no echo by the console and
// no processed input, so that Ctrl-C is the key 3 and interrupts nothing.
// A line read puts the console's own modes back, with its line input, echo
// and editing, until the next key read.
// Every end puts the console's own modes back: return from main, exit, the
// end of input, Ctrl-Break and the console window being closed. Started from
// Explorer, the window stays after the end until a key is pressed.
#include "console/windows/terminal.h"

#include "console/windows/state.h"
#include "console/windows/sys.h"
#include "console/windows/window.h"

namespace pcdialoge::terminal {

void restore()
{
    // The control handler runs on a thread of its own: one of the two restores.
    InterlockedExchange(&state.console.over, 1);
    if (InterlockedExchange(&state.console.active, 0))
        sys::calls.set_console_mode(state.console.input, state.console.own_mode);
}

void finish()
{
    restore();
    window::hold_if_alone();
}

// Ctrl-Break, the window closed, a log-off: the modes come back, then the
// console's own handling ends the process. In key mode Ctrl-C is a key and
// interrupts nothing; a console that still sends it as an event (wine does)
// has it ignored.
static BOOL WINAPI on_console_event(DWORD event)
{
    if (event == CTRL_C_EVENT && state.console.active)
        return TRUE;
    restore();
    return FALSE;
}

static void look_at_standard_input()
{
    ConsoleState& c = state.console;
    c.looked = true;
    c.input = sys::handle_of(sys::standard_input);
    c.at_console = sys::console_mode(c.input, c.own_mode);
    if (!c.at_console)
        return;
    c.key_mode = c.own_mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
    sys::calls.set_ctrl_handler(on_console_event, TRUE);
}

bool enter_key_mode()
{
    ConsoleState& c = state.console;
    if (!c.looked)
        look_at_standard_input();
    if (c.at_console && !c.over && !InterlockedExchange(&c.active, 1))
        sys::calls.set_console_mode(c.input, c.key_mode);
    return c.at_console;
}

void enter_line_mode()
{
    if (InterlockedExchange(&state.console.active, 0))
        sys::calls.set_console_mode(state.console.input, state.console.own_mode);
}

} // namespace pcdialoge::terminal
