#include "console/terminal.h"

#include "console/output.h"
#include "console/sys.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace console {

namespace terminal {

// ---- state ----------------------------------------------------------------

// Both flags are read by signal handlers; the settings are written once,
// before any handler is installed.
static volatile std::sig_atomic_t wanted = 0; // key mode between entry and the end
static volatile std::sig_atomic_t active = 0; // key mode is on the terminal now
static bool tried = false;
static bool is_terminal = false;
static termios saved;
static termios keys;

static void put_settings(const termios& settings)
{
    // TCSANOW: leaving the mode must not discard what was typed ahead.
    while (sys::calls.tcsetattr(STDIN_FILENO, TCSANOW, &settings) < 0 && errno == EINTR) {
    }
}

static void take_up_key_mode()
{
    if (wanted && !active) {
        put_settings(keys);
        active = 1;
    }
}

static void give_back_terminal()
{
    if (active) {
        put_settings(saved);
        active = 0;
    }
}

void restore()
{
    wanted = 0;
    give_back_terminal();
}

// ---- signals --------------------------------------------------------------

static void set_handler(int sig, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
}

static void on_fatal_signal(int sig)
{
    const int saved_errno = errno;
    restore();
    // Die by the same signal, as if it had never been caught: it stays blocked
    // until this handler returns and is then delivered with its default action.
    set_handler(sig, SIG_DFL);
    raise(sig);
    errno = saved_errno;
}

static void on_stop_signal(int)
{
    const int saved_errno = errno;
    give_back_terminal();
    set_handler(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr); // the process stops here
    set_handler(SIGTSTP, on_stop_signal);
    take_up_key_mode();
    errno = saved_errno;
}

static void on_continue_signal(int)
{
    const int saved_errno = errno;
    take_up_key_mode();
    errno = saved_errno;
}

static void catch_unless_ignored(int sig, void (*handler)(int))
{
    // A signal the caller ignores (nohup, a background job) stays ignored.
    struct sigaction old = {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler != SIG_IGN)
        set_handler(sig, handler);
}

static void install_handlers()
{
    static constexpr int fatal[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
    for (int sig : fatal)
        catch_unless_ignored(sig, on_fatal_signal);
    catch_unless_ignored(SIGTSTP, on_stop_signal);
    set_handler(SIGCONT, on_continue_signal);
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

static void restore_at_exit()
{
    restore();
}

bool enter_key_mode()
{
    if (!tried) {
        tried = true;
        is_terminal = sys::is_terminal(STDIN_FILENO) && sys::calls.tcgetattr(STDIN_FILENO, &saved) == 0;
        if (is_terminal) {
            keys = key_mode_of(saved);
            install_handlers();
            std::atexit(restore_at_exit);
            wanted = 1;
        }
    }
    take_up_key_mode();
    return is_terminal;
}

int erase_character()
{
    const cc_t erase = saved.c_cc[VERASE];
    return is_terminal && erase != _POSIX_VDISABLE ? erase : -1;
}

} // namespace terminal

// ---- the end ----------------------------------------------------------------

void exit(int status)
{
    cout.flush();
    terminal::restore();
    std::exit(status);
}

} // namespace console
