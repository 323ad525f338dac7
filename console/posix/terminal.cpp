// Key mode on a POSIX terminal: no line editing, no echo by the system, no
// signal or flow-control keys and no CR to LF mapping; output processing
// stays as it was. A line read puts the terminal's own settings back (its
// line mode, with its echo and editing) until the next key read, unless keys
// typed in key mode wait: that line is the layer's to edit, in key mode. Every way
// out of the program puts the terminal's own settings back: return from
// main, exit, the end of input, and death by any signal whose default action
// ends the process (the program then dies by that same signal). A signal the
// program handles itself gets the terminal's own settings back and then its
// handler, called as it would have been; when that returns, a key read that
// waits has key mode again at once. SIGTSTP gives the terminal back before
// the program stops; SIGCONT reads the terminal's settings again, whatever
// stopped the program and whatever the shell did to the terminal meanwhile,
// and builds key mode from them. A program in a background job never touches
// the terminal's settings: a change there would stop it. Keys typed ahead
// are never discarded: every change is made at once, without a flush.
#include "console/posix/terminal.h"

#include "console/posix/key_protocol.h"
#include "console/posix/state.h"
#include "console/posix/sys.h"

#include <cerrno>
#include <unistd.h>

namespace pcdialoge::terminal {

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
    key_protocol::push();
}

static void take_up_key_mode()
{
    if (state.terminal.keys && !state.terminal.active)
        put_key_mode();
}

// In the background the terminal is the shell's, which has put its own
// settings back already.
static void give_back_terminal()
{
    if (state.terminal.active) {
        if (in_foreground()) {
            key_protocol::pop();
            sys::put_settings(STDIN_FILENO, state.terminal.own_settings);
        }
        state.terminal.active = 0;
    }
}

void restore()
{
    state.terminal.over = 1;
    state.terminal.keys = 0;
    give_back_terminal();
}

void finish()
{
    restore();
}

void enter_line_mode()
{
    state.terminal.keys = 0;
    give_back_terminal();
}

void wait_for_key(bool waiting)
{
    state.terminal.waiting = waiting;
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

// Settings without line editing, echo and signal keys were left by this
// program's key mode (a stop it could not catch, in a shell that does not
// restore the terminal): no shell is used so, and they are not the
// terminal's own.
static bool is_key_mode(const termios& settings)
{
    return (settings.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

// At a continue: what the terminal has now is its own from here on, key mode
// included, and what the end puts back.
static void read_settings_again()
{
    TerminalState& t = state.terminal;
    termios now = {};
    if (!sys::get_settings(STDIN_FILENO, now) || is_key_mode(now))
        return;
    t.own_settings = now;
    t.key_settings = key_mode_of(now);
}

// ---- signals --------------------------------------------------------------

static void on_stop_signal(int);

static bool is_handler(const struct sigaction& action)
{
    return (action.sa_flags & SA_SIGINFO) || (action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN);
}

// Calls the handler as the system would have.
static void call(const struct sigaction& program, int sig, siginfo_t* info, void* context)
{
    if (program.sa_flags & SA_SIGINFO)
        program.sa_sigaction(sig, info, context);
    else
        program.sa_handler(sig);
}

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

// A handler that runs only once (SA_RESETHAND) leaves its signal at the
// default action, which the layer takes over as it would have at the start.
static void take_over_default(int sig)
{
    sys::set_handler(sig, sig == SIGTSTP ? on_stop_signal : on_fatal_signal);
}

// The program's own handler, with the terminal's own settings on, and then
// key mode again if a key read waits (else the next key read puts it).
static void on_program_signal(int sig, siginfo_t* info, void* context)
{
    const int interrupted_errno = errno;
    give_back_terminal();
    const struct sigaction program = state.signals.program[sig];
    if (program.sa_flags & SA_RESETHAND)
        take_over_default(sig);
    errno = interrupted_errno;
    call(program, sig, info, context);
    const int handlers_errno = errno;
    if (state.terminal.waiting)
        take_up_key_mode();
    errno = handlers_errno;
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

static void on_continue_signal(int sig, siginfo_t* info, void* context)
{
    const int saved_errno = errno;
    if (!state.terminal.over && in_foreground()) {
        read_settings_again();
        if (state.terminal.keys)
            put_key_mode();
    }
    errno = saved_errno;
    if (is_handler(state.signals.program[SIGCONT]))
        call(state.signals.program[SIGCONT], sig, info, context);
}

// The program's handler behind the layer's, with the program's mask and
// flags, but for the reset, which the layer makes itself.
static void put_before_program_handler(int sig)
{
    struct sigaction action = state.signals.program[sig];
    action.sa_sigaction = on_program_signal;
    action.sa_flags = (action.sa_flags | SA_SIGINFO) & ~SA_RESETHAND;
    sys::set_action(sig, action);
}

// Takes over sig where it sits at its default action; leaves it ignored
// (nohup, a background job); puts the layer before the program's handler.
static void take_over(int sig, void (*at_default)(int))
{
    struct sigaction& program = state.signals.program[sig];
    if (!sys::action_of(sig, program))
        return;
    if (is_handler(program)) {
        put_before_program_handler(sig);
    } else if (program.sa_handler == SIG_DFL) {
        sys::set_handler(sig, at_default);
    }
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

// A sanitizer that ends the program on a report of its own, without a
// signal (AddressSanitizer's heap overflow), calls its death callback before
// it exits; with no sanitizer linked in there is none.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

static void install_handlers()
{
    if (__sanitizer_set_death_callback != nullptr)
        __sanitizer_set_death_callback(restore);
    // Real-time signals included; those the C library keeps for itself
    // refuse a handler, and that is all.
    for (int sig = 1; sig <= SIGRTMAX; ++sig) {
        if (ends_the_process(sig))
            take_over(sig, on_fatal_signal);
    }
    take_over(SIGTSTP, on_stop_signal);
    // A continue always reads the settings again, and then calls the program's own handler.
    sys::action_of(SIGCONT, state.signals.program[SIGCONT]);
    struct sigaction continued = {};
    continued.sa_sigaction = on_continue_signal;
    continued.sa_flags = SA_SIGINFO;
    sigemptyset(&continued.sa_mask);
    sys::set_action(SIGCONT, continued);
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
}

bool enter_key_mode()
{
    if (!state.terminal.looked)
        look_at_standard_input();
    if (state.terminal.at_terminal && !state.terminal.over) {
        state.terminal.keys = 1;
        take_up_key_mode();
    }
    return state.terminal.at_terminal;
}

} // namespace pcdialoge::terminal
