// Key mode on a POSIX terminal: no line editing, no echo by the system, no
// signal or flow-control keys and no CR to LF mapping; output processing
// stays as it was. A line read puts the terminal's own settings back (its
// line mode, with its echo and editing) until the next key read, unless keys
// typed in key mode wait: that line is the layer's to edit, in key mode. Every way
// out of the program puts the terminal's own settings back: return from
// main, exit, the end of input, and death by any signal whose default action
// ends the process, which first writes out what cout holds and hands back
// the rest of a file (the program then dies by that same signal); those
// signals are caught from the first output held or input read on too, at a
// terminal or not. A signal the program handles itself gets the same and
// then its handler, called as it would have been; when that returns, a key
// read that waits has key mode again at once. SIGTSTP gives the terminal
// back before the program stops; SIGCONT reads the terminal's settings
// again, whatever stopped the program and whatever the shell did to the
// terminal meanwhile, and builds key mode from them. A program in a background job never touches
// the terminal's settings: a change there would stop it. Keys typed ahead
// are never discarded: every change is made at once, without a flush.
#include "console/posix/terminal.h"

#include "console/ending.h"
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

int erase_key()
{
    const cc_t erase = state.terminal.own_settings.c_cc[VERASE];
    return erase != _POSIX_VDISABLE ? erase : -1;
}

static bool same_modes(const termios& one, const termios& other)
{
    return one.c_iflag == other.c_iflag && one.c_oflag == other.c_oflag && one.c_cflag == other.c_cflag &&
           one.c_lflag == other.c_lflag;
}

// Settings in the very modes of this program's key mode were left by it (a
// stop it could not catch, in a shell that does not restore the terminal):
// those modes are not the terminal's own, but a key changed on them
// meanwhile (`stty intr ^A`) is.
static termios own_settings_from(const termios& now)
{
    const TerminalState& t = state.terminal;
    if (!same_modes(now, t.key_settings))
        return now; // any other modes are a change of the shell's or the user's: raw ones too
    termios own = t.own_settings;
    for (std::size_t i = 0; i < NCCS; ++i) {
        if (now.c_cc[i] != t.key_settings.c_cc[i])
            own.c_cc[i] = now.c_cc[i];
    }
    return own;
}

// At a continue: what the terminal has now is its own from here on, and
// what the end puts back; the key reader takes its erase key.
static void read_settings_again()
{
    TerminalState& t = state.terminal;
    termios now = {};
    if (!sys::get_settings(STDIN_FILENO, now))
        return;
    t.own_settings = own_settings_from(now);
    t.key_settings = key_mode_of(t.own_settings);
    state.keys.set_erase(erase_key());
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

// Once: what cout holds goes out and the rest of a file back. A SIGPIPE or
// SIGXFSZ that this write raised waits, held off, and is dropped, so that
// the process dies by the signal that ended it.
static void settle_once(int sig)
{
    if (state.signals.settled)
        return;
    state.signals.settled = 1;
    settle_abrupt_end();
    static constexpr int raised_by_a_write[] = {SIGPIPE, SIGXFSZ};
    for (const int raised_by_the_write : raised_by_a_write) {
        if (raised_by_the_write != sig)
            sys::set_handler(raised_by_the_write, SIG_IGN);
    }
}

static void on_sanitizer_death()
{
    settle_once(0);
    restore();
}

// Every other signal is held off meanwhile: a second fatal one would die
// before the first had written out.
static void on_fatal_signal(int sig)
{
    const int saved_errno = errno;
    settle_once(sig);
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
    if (sig == SIGTSTP)
        sys::set_handler(sig, on_stop_signal);
    else
        sys::set_sole_handler(sig, on_fatal_signal);
}

// The program's own handler, with the terminal's own settings on, and then
// key mode again if a key read waits (else the next key read puts it).
// A handler that ends the program (by _exit, say) finds cout written out and
// the rest of a file handed back; one that returns has the file taken up again.
static void on_program_signal(int sig, siginfo_t* info, void* context)
{
    const int interrupted_errno = errno;
    settle_abrupt_end();
    give_back_terminal();
    const struct sigaction program = state.signals.program[sig];
    if (program.sa_flags & SA_RESETHAND)
        take_over_default(sig);
    errno = interrupted_errno;
    call(program, sig, info, context);
    const int handlers_errno = errno;
    take_up_after_handler();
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

static bool is_the_layers(const struct sigaction& action)
{
    return (action.sa_flags & SA_SIGINFO) ? action.sa_sigaction == on_program_signal
                                          : action.sa_handler == on_fatal_signal || action.sa_handler == on_stop_signal;
}

// Takes over sig where it sits at its default action; leaves it ignored
// (nohup, a background job); puts the layer before the program's handler.
// A signal the layer has taken already stays as it is.
static void take_over(int sig)
{
    struct sigaction now = {};
    if (!sys::action_of(sig, now) || is_the_layers(now))
        return;
    struct sigaction& program = state.signals.program[sig];
    program = now;
    if (is_handler(program)) {
        put_before_program_handler(sig);
    } else if (program.sa_handler == SIG_DFL) {
        take_over_default(sig);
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

// A fatal signal in one exchange (the start-up of every program pays for
// these calls): what it did before is put back where the layer leaves it
// alone, and the program's handler goes behind the layer's.
static void take_over_fatal(int sig)
{
    struct sigaction before = {};
    if (!sys::exchange_for_sole_handler(sig, on_fatal_signal, before))
        return;
    if (is_the_layers(before)) {
        sys::set_action(sig, before);
        return;
    }
    if (is_handler(before)) {
        state.signals.program[sig] = before; // only a handler's is ever read
        put_before_program_handler(sig);
    } else if (before.sa_handler == SIG_IGN) {
        sys::set_action(sig, before);
    }
}

// Every signal is held off meanwhile: one that comes between an exchange and
// its undoing waits, and then finds the action it should.
static void take_over_fatal_signals()
{
    state.signals.fatal_taken = true;
    if (__sanitizer_set_death_callback != nullptr)
        __sanitizer_set_death_callback(on_sanitizer_death);
    sigset_t before;
    sys::hold_all_signals(before);
    // Real-time signals included; those the C library keeps for itself
    // refuse a handler, and that is all.
    for (int sig = 1; sig <= SIGRTMAX; ++sig) {
        if (ends_the_process(sig))
            take_over_fatal(sig);
    }
    sys::release_signals(before);
}

void guard_abrupt_ends()
{
    if (!state.signals.fatal_taken)
        take_over_fatal_signals();
}

// At a terminal: a stop gives it back, a continue takes it up again.
static void take_over_stops()
{
    if (state.signals.stops_taken)
        return;
    state.signals.stops_taken = true;
    take_over(SIGTSTP);
    // A continue always reads the settings again, and then calls the program's own handler.
    sys::action_of(SIGCONT, state.signals.program[SIGCONT]);
    struct sigaction continued = {};
    continued.sa_sigaction = on_continue_signal;
    continued.sa_flags = SA_SIGINFO;
    sigemptyset(&continued.sa_mask);
    sys::set_action(SIGCONT, continued);
}

static void want_key_mode()
{
    if (state.terminal.at_terminal && !state.terminal.over) {
        state.terminal.keys = 1;
        take_up_key_mode();
    }
}

// Key mode goes on before the handlers, every signal held off meanwhile: a
// key typed right after the first prompt meets key mode sooner, and a signal
// in between waits for the handlers, which restore.
static void look_at_standard_input()
{
    TerminalState& t = state.terminal;
    t.looked = true;
    t.at_terminal = sys::is_terminal(STDIN_FILENO) && sys::get_settings(STDIN_FILENO, t.own_settings);
    if (!t.at_terminal)
        return;
    t.key_settings = key_mode_of(t.own_settings);
    sigset_t before;
    sys::hold_all_signals(before);
    want_key_mode();
    // Again, if taken at the first output: a handler the program has set since
    // then gets the layer's in front of it, and the terminal restored first.
    take_over_fatal_signals();
    take_over_stops();
    sys::release_signals(before);
}

bool enter_key_mode()
{
    if (!state.terminal.looked)
        look_at_standard_input();
    else
        want_key_mode();
    return state.terminal.at_terminal;
}

} // namespace pcdialoge::terminal
