// Key mode on a Windows console: no line input, no echo by the console and
// no processed input, so that Ctrl-C is the key 3 and interrupts nothing.
// A line read puts the console's own modes back, with its line input, echo
// and editing, until the next key read.
// Every end puts the console's own modes back: return from main, exit, the
// end of input, Ctrl-C at a line read, Ctrl-Break, the console window being
// closed, an unhandled exception and abort; those that the program cannot
// finish itself write out what cout holds and hand back the rest of a file
// first. Started from Explorer, the window stays after the end until a key
// is pressed.
#include "console/windows/terminal.h"

#include "console/ending.h"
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

// An end the program cannot finish: what cout holds goes out and the rest of
// a file back, once, and the modes come back.
static void settle_and_restore()
{
    if (!InterlockedExchange(&state.console.settled, 1))
        settle_abrupt_end();
    restore();
}

// Ctrl-C at a line read, Ctrl-Break, the window closed, a log-off: settled,
// then the console's own handling ends the process. In key mode Ctrl-C is a
// key and interrupts nothing; a console that still sends it as an event
// (wine does) has it ignored.
// The handler runs on a thread of its own: the program's is suspended first,
// so that cout's buffer holds still while it is written out (and the end
// that follows ends the suspended thread).
static BOOL WINAPI on_console_event(DWORD event)
{
    if (event == CTRL_C_EVENT && state.console.active)
        return TRUE;
    if (state.console.program_thread != nullptr)
        sys::calls.suspend_thread(state.console.program_thread);
    settle_and_restore();
    return FALSE;
}

// A fault (an access violation, a division by zero) that no handler took:
// settled, then the filter before the layer's, and the process ends with the
// exception's code.
static LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS* exception)
{
    settle_and_restore();
    const LPTOP_LEVEL_EXCEPTION_FILTER before = state.console.program_filter;
    return before != nullptr ? before(exception) : EXCEPTION_CONTINUE_SEARCH;
}

// abort, and an exception out of main through it: settled, then the run
// time's own end, with status 3.
static void on_abort(int sig)
{
    settle_and_restore();
    sys::calls.signal(sig, SIG_DFL);
}

void guard_abrupt_ends()
{
    if (state.console.guarded)
        return;
    state.console.guarded = true;
    HANDLE& thread = state.console.program_thread;
    const HANDLE process = sys::calls.get_current_process();
    if (!sys::calls.duplicate_handle(process, sys::calls.get_current_thread(), process, &thread, 0, FALSE,
                                     DUPLICATE_SAME_ACCESS))
        thread = nullptr;
    sys::calls.set_ctrl_handler(on_console_event, TRUE);
    state.console.program_filter = sys::calls.set_unhandled_exception_filter(on_unhandled_exception);
    sys::calls.signal(SIGABRT, on_abort);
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
    guard_abrupt_ends();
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
