// Key mode on a POSIX terminal: no line editing, no echo by the system, no
// signal or flow-control keys and no CR to LF mapping; output processing
// stays as it was. Every way out of the program puts the terminal's own
// settings back: return from main, exit, the end of input, and death by any
// signal whose default action ends the process (the program then dies by
// that same signal). SIGTSTP gives the terminal back before the program
// stops; SIGCONT puts key mode back, whatever stopped the program and
// whatever the shell did to the terminal meanwhile. A program in a background
// job never touches the terminal's settings: a change there would stop it.
// Keys typed ahead are never discarded.
#include "console/terminal.h"

#include "console/posix/state.h"
#include "console/posix/sys.h"

#include <cerrno>
#include <unistd.h>

namespace pcdialoge {

State state;

namespace terminal {

static bool in_foreground()
{
    return !sys::in_background(STDIN_FILENO);
}

// The flag is set before the switch and cleared after the switch back, so
// that a signal at any moment between finds the terminal to restore.
static void put_key_mode()
{
    if (!in_foreground())
        return; // the continue in the foreground puts it
    state.terminal.active = 1;
    sys::put_settings(STDIN_FILENO, state.terminal.key_settings);
}

static void take_up_key_mode()
{
    if (state.terminal.wanted && !state.terminal.active)
        put_key_mode();
}

// In the background the terminal is the shell's, which has put its own
// settings back already.
static void give_back_terminal()
{
    if (state.terminal.active) {
        if (in_foreground())
            sys::put_settings(STDIN_FILENO, state.terminal.own_settings);
        state.terminal.active = 0;
    }
}

void restore()
{
    state.terminal.wanted = 0;
    give_back_terminal();
}

void finish()
{
    restore();
}

// ---- signals --------------------------------------------------------------

static void on_fatal_signal(int sig)
{
    const int saved_errno = errno;
    restore();
    // Die by the same signal, as if it had never been caught: it stays blocked
    // until this handler returns and is then delivered with its default action.
    sys::set_handler(sig, SIG_DFL);
    sys::raise(sig);
    errno = saved_errno;
}

static void on_stop_signal(int)
{
    const int saved_errno = errno;
    give_back_terminal();
    sys::set_handler(SIGTSTP, SIG_DFL);
    sys::raise(SIGTSTP);
    sys::unblock(SIGTSTP); // the process stops here
    sys::set_handler(SIGTSTP, on_stop_signal);
    take_up_key_mode();
    errno = saved_errno;
}

static void on_continue_signal(int)
{
    const int saved_errno = errno;
    if (state.terminal.wanted)
        put_key_mode();
    errno = saved_errno;
}

static void catch_unless_ignored(int sig, void (*handler)(int))
{
    // A signal the caller ignores (nohup, a background job) stays ignored.
    if (!sys::is_ignored(sig))
        sys::set_handler(sig, handler);
}

// The signals whose default action does not end the process: it stops,
// goes on or ignores them. SIGKILL and SIGSTOP cannot be caught.
static bool ends_the_process(int sig)
{
    switch (sig) {
    case SIGKILL: case SIGSTOP: case SIGTSTP: case SIGTTIN: case SIGTTOU:
    case SIGCONT: case SIGCHLD: case SIGURG: case SIGWINCH:
        return false;
    default:
        return true;
    }
}

static void install_handlers()
{
    // Real-time signals included; those the C library keeps for itself
    // refuse a handler, and that is all.
    for (int sig = 1; sig <= SIGRTMAX; ++sig) {
        if (ends_the_process(sig))
            catch_unless_ignored(sig, on_fatal_signal);
    }
    catch_unless_ignored(SIGTSTP, on_stop_signal);
    sys::set_handler(SIGCONT, on_continue_signal);
}

// ---- key mode -------------------------------------------------------------

static termios key_mode_of(termios settings)
{
    settings.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHOE | ECHOK | ECHONL | ISIG | IEXTEN);
    settings.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | BRKINT);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return settings;
}

static void look_at_standard_input()
{
    TerminalState& t = state.terminal;
    t.looked = true;
    t.at_terminal = sys::is_terminal(STDIN_FILENO) && sys::get_settings(STDIN_FILENO, t.own_settings);
    if (!t.at_terminal)
        return;
    t.key_settings = key_mode_of(t.own_settings);
    install_handlers();
    t.wanted = 1;
}

bool enter_key_mode()
{
    if (!state.terminal.looked)
        look_at_standard_input();
    take_up_key_mode();
    return state.terminal.at_terminal;
}

} // namespace terminal

} // namespace pcdialoge
