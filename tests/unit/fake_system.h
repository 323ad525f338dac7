// A scripted stand-in for the system calls behind the console's seam, and a
// fresh start of the layer for every test.
#pragma once

#include "console/input_stream.h"
#include "console/output_stream.h"
#include "console/posix/state.h"
#include "console/posix/sys.h"
#include "installed_fake.h"

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fake {

// What happened when a signal met its default action: the signal, and the
// terminal's settings at that moment (the program would stop or die there).
struct DefaultAction {
    int sig;
    termios settings;
};

// What the fake terminal on standard input delivers: chunks of bytes; between
// two chunks, a wait for more times out.
// Descriptors 0-2 are the standard ones; those the layer opens take the
// lowest free number, as open(2) does.
constexpr int descriptors = 6;
// The device number that /dev/tty itself has, whichever terminal it stands for.
constexpr dev_t dev_tty = 500;

struct System {
    std::deque<std::string> chunks;
    std::string written[descriptors];
    std::size_t write_calls[descriptors] = {};
    bool open[descriptors] = {true, true, true};
    bool terminal[descriptors] = {};
    int access[descriptors] = {O_RDWR, O_RDWR, O_RDWR};
    dev_t device[descriptors] = {1, 1, 1, 1, 1, 1}; // the terminal each is open on
    dev_t controlling = 1;          // the controlling terminal's device; 0 for none
    bool names_known = true;        // ttyname finds a terminal's own name
    std::vector<std::string> opened; // the paths the layer opened
    pid_t foreground_group = 7;     // of the controlling terminal
    pid_t own_group = 7;
    off_t offset = 0;               // standard input's: where the reads have got to
    bool seekable = false;          // ... and whether lseek can move it
    int interrupts_before_read = 0; // EINTR this many times first
    int blocks_before_read = 0;     // EAGAIN this many times first, each before a poll
    int polls = 0;
    int last_poll_timeout_ms = 0;
    int gap_ms = -1;                // between two chunks; -1: longer than any wait
    long calls = 0;                 // read, write and poll, all told
    int raise_on_settings_change = 0; // a signal that arrives right as the settings change
    int write_error = 0;            // every write fails with this errno
    std::size_t most_per_write = 0; // a write takes at most this many bytes (0: all)
    termios settings = {};
    int settings_changes = 0;
    std::vector<termios> settings_at_read; // the terminal's settings at each read
    std::vector<std::string> output_at_read; // what standard output had got by each read
    int raise_at_read = 0;          // a signal that arrives while the next read waits
    int raise_at_write = 0;         // a signal that arrives in the next write, its bytes taken
    const termios* set_while_stopped = nullptr; // a stop by SIGTSTP then gets these settings and a continue
    std::size_t largest_read = 0;
    struct sigaction actions[NSIG] = {}; // all at SIG_DFL
    bool handling[NSIG] = {};
    sigset_t blocked = {};          // held off by the process's mask ...
    std::vector<int> pending;       // ... and waiting there
    std::vector<DefaultAction> default_actions;
    std::vector<std::pair<pid_t, int>> group_signals; // kill's process and signal
};

// A system whose standard input is a file that holds the bytes, read from its start.
inline System file_holding(const std::string& bytes)
{
    System system;
    system.seekable = true;
    system.chunks = {bytes};
    return system;
}

inline System* current = nullptr;

// A bound on the calls a test may make: a layer that loops without end makes
// the test fail at once instead of hanging.
inline void count_a_call(const char* call)
{
    if (++current->calls > 1000000) {
        std::fprintf(stderr, "the layer called %s a million times: a loop without end\n", call);
        std::abort();
    }
}

inline int raise(int sig);

inline ssize_t read(int, void* buf, std::size_t n)
{
    count_a_call("read");
    if (current->interrupts_before_read > 0) {
        --current->interrupts_before_read;
        errno = EINTR;
        return -1;
    }
    if (current->blocks_before_read > current->polls) {
        errno = EAGAIN;
        return -1;
    }
    if (const int sig = current->raise_at_read) {
        current->raise_at_read = 0;
        fake::raise(sig);
    }
    current->settings_at_read.push_back(current->settings);
    current->output_at_read.push_back(current->written[1]);
    if (n > current->largest_read)
        current->largest_read = n;
    while (!current->chunks.empty() && current->chunks.front().empty())
        current->chunks.pop_front();
    if (current->chunks.empty())
        return 0;
    std::string& chunk = current->chunks.front();
    const std::size_t take = chunk.size() < n ? chunk.size() : n;
    std::memcpy(buf, chunk.data(), take);
    chunk.erase(0, take);
    current->offset += static_cast<off_t>(take);
    return static_cast<ssize_t>(take);
}

inline ssize_t write(int fd, const void* buf, std::size_t n)
{
    count_a_call("write");
    if (!current->open[fd]) {
        errno = EBADF;
        return -1;
    }
    if (current->write_error != 0) {
        ++current->write_calls[fd];
        errno = current->write_error;
        return -1;
    }
    if (current->most_per_write != 0 && n > current->most_per_write)
        n = current->most_per_write; // a pipe that takes a part, as a full one does
    current->written[fd].append(static_cast<const char*>(buf), n);
    ++current->write_calls[fd];
    if (const int sig = current->raise_at_write) {
        current->raise_at_write = 0;
        fake::raise(sig);
    }
    return static_cast<ssize_t>(n);
}

inline int poll(pollfd* fds, nfds_t, int timeout_ms)
{
    count_a_call("poll");
    ++current->polls;
    current->last_poll_timeout_ms = timeout_ms;
    std::deque<std::string>& chunks = current->chunks;
    // Readable while the current chunk has bytes: a sequence split over reads
    // that follow each other closely; or when the next chunk comes in time.
    bool ready = !chunks.empty() && !chunks.front().empty();
    const bool next_in_time = current->gap_ms >= 0 && (timeout_ms < 0 || current->gap_ms <= timeout_ms);
    if (!ready && !chunks.empty()) {
        chunks.pop_front(); // the gap between two chunks passes
        ready = next_in_time && !chunks.empty();
    }
    fds[0].revents = ready ? POLLIN : 0;
    return ready ? 1 : 0;
}

inline int isatty(int fd)
{
    return current->open[fd] && current->terminal[fd] ? 1 : 0;
}

inline int tcgetattr(int, termios* settings)
{
    *settings = current->settings;
    return 0;
}

inline int tcsetattr(int, int action, const termios* settings)
{
    if (action == TCSAFLUSH)
        current->chunks.clear(); // as the kernel does: what was typed ahead is gone
    current->settings = *settings;
    ++current->settings_changes;
    if (const int sig = current->raise_on_settings_change) {
        current->raise_on_settings_change = 0;
        fake::raise(sig);
    }
    return 0;
}

inline int lowest_free(int from)
{
    for (int fd = from; fd < descriptors; ++fd) {
        if (!current->open[fd])
            return fd;
    }
    errno = EMFILE;
    return -1;
}

inline int fcntl(int fd, int command, ...)
{
    if (!current->open[fd]) {
        errno = EBADF;
        return -1;
    }
    if (command == F_DUPFD_CLOEXEC) {
        const int copy = lowest_free(3);
        if (copy >= 0) {
            current->open[copy] = true;
            current->terminal[copy] = current->terminal[fd];
            current->access[copy] = current->access[fd];
            current->device[copy] = current->device[fd];
        }
        return copy;
    }
    return command == F_GETFL ? current->access[fd] : 0;
}

inline int fstat(int fd, struct stat* status)
{
    *status = {};
    status->st_mode = current->terminal[fd] ? S_IFCHR : S_IFIFO;
    status->st_rdev = current->device[fd];
    return 0;
}

// Opens "/dev/tty" or a terminal by its own name, "/dev/pts/N" for device N.
inline int open(const char* path, int flags, ...)
{
    const std::string name = path;
    current->opened.push_back(name);
    const bool by_own_name = name.rfind("/dev/pts/", 0) == 0;
    if (name == "/dev/tty" ? current->controlling == 0 : !by_own_name) {
        errno = ENXIO;
        return -1;
    }
    const int fd = lowest_free(0);
    if (fd < 0)
        return -1;
    current->open[fd] = true;
    current->terminal[fd] = true;
    current->access[fd] = flags & O_ACCMODE;
    current->device[fd] = by_own_name ? static_cast<dev_t>(std::stoul(name.substr(9))) : dev_tty;
    return fd;
}

inline int close(int fd)
{
    current->open[fd] = false;
    current->written[fd].clear();
    return 0;
}

inline int ttyname_r(int fd, char* name, std::size_t size)
{
    if (!current->terminal[fd] || !current->names_known)
        return ENOTTY;
    const std::string own = current->device[fd] == dev_tty ? "/dev/tty" : "/dev/pts/" + std::to_string(current->device[fd]);
    std::snprintf(name, size, "%s", own.c_str());
    return 0;
}

inline bool on_controlling_terminal(int fd)
{
    return current->terminal[fd] && current->controlling != 0 &&
           (current->device[fd] == dev_tty || current->device[fd] == current->controlling);
}

inline pid_t tcgetsid(int fd)
{
    if (!on_controlling_terminal(fd)) {
        errno = ENOTTY;
        return -1;
    }
    return 1;
}

inline pid_t getsid(pid_t)
{
    return 1;
}

inline pid_t tcgetpgrp(int fd)
{
    if (!on_controlling_terminal(fd)) {
        errno = ENOTTY;
        return -1;
    }
    return current->foreground_group;
}

inline pid_t getpgrp()
{
    return current->own_group;
}

inline off_t lseek(int, off_t offset, int whence)
{
    if (!current->seekable) {
        errno = ESPIPE;
        return -1;
    }
    current->offset = whence == SEEK_CUR ? current->offset + offset : offset;
    return current->offset;
}

inline int sigaction(int sig, const struct sigaction* action, struct sigaction* old)
{
    if (old)
        *old = current->actions[sig];
    if (action)
        current->actions[sig] = *action;
    return 0;
}

// Signals held off wait, and come once they are let through again.
inline int sigprocmask(int how, const sigset_t* set, sigset_t* old)
{
    System& s = *current;
    if (old)
        *old = s.blocked;
    if (set && how == SIG_SETMASK)
        s.blocked = *set;
    for (int sig = 1; set && how == SIG_UNBLOCK && sig < NSIG; ++sig) {
        if (sigismember(set, sig))
            sigdelset(&s.blocked, sig);
    }
    std::vector<int> due;
    std::swap(due, s.pending);
    for (const int sig : due)
        fake::raise(sig);
    return 0;
}

// Delivers sig at once: to its handler, unless that handler is running now
// (the signal is blocked there, and its default action is taken when the
// handler returns); a default action is recorded. A handler that asked for
// it gets the signal's information, as the kernel gives it.
inline int raise(int sig)
{
    System& s = *current;
    if (sigismember(&s.blocked, sig) == 1) {
        s.pending.push_back(sig);
        return 0;
    }
    const struct sigaction action = s.actions[sig];
    const auto handler = action.sa_handler;
    if (!(action.sa_flags & SA_SIGINFO) && handler == SIG_IGN)
        return 0;
    if (!(action.sa_flags & SA_SIGINFO) && handler == SIG_DFL) {
        s.default_actions.push_back({sig, s.settings});
        if (sig == SIGTSTP && s.set_while_stopped) {
            s.settings = *s.set_while_stopped;
            fake::raise(SIGCONT);
        }
        return 0;
    }
    if (s.handling[sig]) {
        s.default_actions.push_back({sig, s.settings});
        return 0;
    }
    s.handling[sig] = true;
    if (action.sa_flags & SA_RESETHAND)
        s.actions[sig] = {};
    if (action.sa_flags & SA_SIGINFO) {
        siginfo_t info = {};
        info.si_signo = sig;
        info.si_code = SI_USER;
        action.sa_sigaction(sig, &info, nullptr);
    } else {
        handler(sig);
    }
    s.handling[sig] = false;
    return 0;
}

// A signal to this process's group reaches this process; the others are recorded.
inline int kill(pid_t pid, int sig)
{
    current->group_signals.push_back({pid, sig});
    return fake::raise(sig);
}

// The fake's calls, in the seam's table.
inline const pcdialoge::sys::Calls calls = {
    .read = fake::read,
    .write = fake::write,
    .poll = fake::poll,
    .isatty = fake::isatty,
    .tcgetattr = fake::tcgetattr,
    .tcsetattr = fake::tcsetattr,
    .fcntl = fake::fcntl,
    .fstat = fake::fstat,
    .open = fake::open,
    .sigaction = fake::sigaction,
    .sigprocmask = fake::sigprocmask,
    .raise = fake::raise,
    .tcgetpgrp = fake::tcgetpgrp,
    .getpgrp = fake::getpgrp,
    .tcgetsid = fake::tcgetsid,
    .getsid = fake::getsid,
    .ttyname_r = fake::ttyname_r,
    .close = fake::close,
    .lseek = fake::lseek,
    .kill = fake::kill,
};

// Points the seam at the fake for as long as it lives, and starts the layer afresh.
using Installed = InstalledFake<System, current, calls>;

// A stream of its own, over a buffer of its own.
struct OwnInput {
    unsigned char buffer[pcdialoge::InputStream::capacity] = {};
    pcdialoge::InputStream stream{0, buffer};
};

} // namespace fake
