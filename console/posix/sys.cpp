#include "console/posix/sys.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace pcdialoge::sys {

Calls calls = {
    .read = ::read,
    .write = ::write,
    .poll = ::poll,
    .isatty = ::isatty,
    .tcgetattr = ::tcgetattr,
    .tcsetattr = ::tcsetattr,
    .fcntl = ::fcntl,
    .fstat = ::fstat,
    .open = ::open,
    .sigaction = ::sigaction,
    .sigprocmask = ::sigprocmask,
    .raise = ::raise,
    .tcgetpgrp = ::tcgetpgrp,
    .getpgrp = ::getpgrp,
    .tcgetsid = ::tcgetsid,
    .getsid = ::getsid,
    .ttyname_r = ::ttyname_r,
    .close = ::close,
    .lseek = ::lseek,
    .kill = ::kill,
};

// The EINTR policy: a call that a caught signal interrupted is made again.
template <typename Call> static auto retried(Call call)
{
    for (;;) {
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

static bool would_block()
{
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

// Waits without end until fd is ready for events; false when it never will be.
static bool wait_for(int fd, short events)
{
    pollfd p = {fd, events, 0};
    return retried([&] { return calls.poll(&p, 1, -1); }) >= 0 && (p.revents & (POLLERR | POLLNVAL)) == 0;
}

std::size_t read(int fd, void* buf, std::size_t n)
{
    for (;;) {
        const ssize_t got = retried([&] { return calls.read(fd, buf, n); });
        if (got >= 0)
            return static_cast<std::size_t>(got);
        // A non-blocking input left by the caller is no end: wait for a byte.
        // Its flags stay, since other processes share them. Any other error,
        // as EIO from a hung-up terminal, is an end like any other.
        if (!would_block() || !wait_for(fd, POLLIN))
            return 0;
    }
}

void write_all(int fd, const void* buf, std::size_t n)
{
    const char* p = static_cast<const char*>(buf);
    while (n > 0) {
        const ssize_t put = retried([&] { return calls.write(fd, p, n); });
        if (put > 0) {
            p += put;
            n -= static_cast<std::size_t>(put);
        } else if (put == 0 || !would_block() || !wait_for(fd, POLLOUT)) {
            return; // a non-blocking output inherited from the caller is waited for, not spun on
        }
    }
}

bool wait_readable(int fd, int timeout_ms)
{
    pollfd p = {fd, POLLIN, 0};
    // On an error, let the read itself report what is wrong.
    return retried([&] { return calls.poll(&p, 1, timeout_ms); }) != 0;
}

bool is_terminal(int fd)
{
    return calls.isatty(fd) == 1;
}

void unread(int fd, std::size_t count)
{
    if (count > 0)
        calls.lseek(fd, -static_cast<off_t>(count), SEEK_CUR); // fails with ESPIPE where there is no offset
}

void skip(int fd, std::size_t count)
{
    if (count > 0)
        calls.lseek(fd, static_cast<off_t>(count), SEEK_CUR);
}

bool is_writable(int fd)
{
    const int flags = calls.fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

// The controlling terminal has two names, its own and /dev/tty, with two
// device numbers; the session it belongs to tells it under either.
static bool is_controlling_terminal(int fd)
{
    const pid_t session = calls.tcgetsid(fd);
    return session >= 0 && session == calls.getsid(0);
}

bool same_terminal(int fd, int other)
{
    struct stat one = {}, two = {};
    if (!is_terminal(fd) || !is_terminal(other) || calls.fstat(fd, &one) != 0 || calls.fstat(other, &two) != 0)
        return false;
    return one.st_rdev == two.st_rdev || (is_controlling_terminal(fd) && is_controlling_terminal(other));
}

// A descriptor the layer opens must not take the place of a closed standard
// one, or output meant for nowhere would reach the terminal.
static int above_standard(int fd)
{
    if (fd < 0 || fd > 2)
        return fd;
    const int moved = calls.fcntl(fd, F_DUPFD_CLOEXEC, 3);
    calls.close(fd);
    return moved;
}

static int open_by_name(const char* path)
{
    return above_standard(retried([&] { return calls.open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC); }));
}

int open_for_writing(int fd)
{
    char name[256];
    int opened = calls.ttyname_r(fd, name, sizeof name) == 0 ? open_by_name(name) : -1;
    if (opened < 0)
        opened = open_by_name("/dev/tty");
    if (opened >= 0 && !same_terminal(opened, fd)) {
        calls.close(opened);
        return -1;
    }
    return opened;
}

bool in_background(int fd)
{
    const pid_t foreground = calls.tcgetpgrp(fd);
    return foreground >= 0 && foreground != calls.getpgrp();
}

bool get_settings(int fd, termios& settings)
{
    return retried([&] { return calls.tcgetattr(fd, &settings); }) == 0;
}

void put_settings(int fd, const termios& settings)
{
    // TCSANOW: a change of mode must not discard what was typed ahead.
    retried([&] { return calls.tcsetattr(fd, TCSANOW, &settings); });
}

void set_handler(int sig, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    calls.sigaction(sig, &action, nullptr);
}

static struct sigaction sole(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigfillset(&action.sa_mask);
    return action;
}

void set_sole_handler(int sig, void (*handler)(int))
{
    const struct sigaction action = sole(handler);
    calls.sigaction(sig, &action, nullptr);
}

bool exchange_for_sole_handler(int sig, void (*handler)(int), struct sigaction& before)
{
    const struct sigaction action = sole(handler);
    before = {};
    return calls.sigaction(sig, &action, &before) == 0;
}

void hold_all_signals(sigset_t& before)
{
    sigset_t all;
    sigfillset(&all);
    calls.sigprocmask(SIG_SETMASK, &all, &before);
}

void release_signals(const sigset_t& before)
{
    calls.sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool action_of(int sig, struct sigaction& action)
{
    action = {};
    return calls.sigaction(sig, nullptr, &action) == 0;
}

void set_action(int sig, const struct sigaction& action)
{
    calls.sigaction(sig, &action, nullptr);
}

void unblock(int sig)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    calls.sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void raise(int sig)
{
    calls.raise(sig);
}

void signal_group(int sig)
{
    calls.kill(0, sig);
}

} // namespace pcdialoge::sys
