// The system calls the console layer makes on a POSIX system, behind one seam.
//
// Every call goes through `calls`, a table of plain function pointers that
// starts out pointing at libc; tests point it elsewhere to drive the layer
// without a terminal. The wrappers below carry the one EINTR policy: a caught
// signal is retried around, never turned into a lost byte or a false end of
// input.
#pragma once

#include "console/sys.h"

#include <csignal>
#include <cstddef>
#include <poll.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <termios.h>

namespace pcdialoge::sys {

struct Calls {
    ssize_t (*read)(int fd, void* buf, std::size_t n);
    ssize_t (*write)(int fd, const void* buf, std::size_t n);
    int (*poll)(pollfd* fds, nfds_t count, int timeout_ms);
    int (*isatty)(int fd);
    int (*tcgetattr)(int fd, termios* settings);
    int (*tcsetattr)(int fd, int action, const termios* settings);
    int (*fcntl)(int fd, int command, ...);
    int (*fstat)(int fd, struct stat* status);
    int (*open)(const char* path, int flags, ...);
    int (*sigaction)(int sig, const struct sigaction* action, struct sigaction* old);
    int (*sigprocmask)(int how, const sigset_t* set, sigset_t* old);
    int (*raise)(int sig);
    pid_t (*tcgetpgrp)(int fd);
    pid_t (*getpgrp)();
    pid_t (*tcgetsid)(int fd);
    pid_t (*getsid)(pid_t pid);
    int (*ttyname_r)(int fd, char* name, std::size_t size);
    int (*close)(int fd);
    off_t (*lseek)(int fd, off_t offset, int whence);
    int (*kill)(pid_t pid, int sig);
};

extern Calls calls;

// Waits until fd has a byte to read; false when timeout_ms passed first.
bool wait_readable(int fd, int timeout_ms);

// Tells whether fd is open for writing.
bool is_writable(int fd);

// Tells whether two descriptors are open on the same terminal, also when one
// was opened by its own name and the other as /dev/tty.
bool same_terminal(int fd, int other);

// Opens the terminal at fd once more, for writing, on a descriptor above the
// standard three; -1 when that cannot be done.
int open_for_writing(int fd);

// Tells whether this process is in a background job of the terminal at fd,
// where any change of the terminal's settings would stop it.
bool in_background(int fd);

// Reads a terminal's settings; false when it has none.
bool get_settings(int fd, termios& settings);

// Puts a terminal's settings at once, without discarding what was typed ahead.
void put_settings(int fd, const termios& settings);

// Runs handler on sig from now on (SIG_DFL and SIG_IGN included).
void set_handler(int sig, void (*handler)(int));

// Runs handler on sig from now on, every other signal held off while it runs.
void set_sole_handler(int sig, void (*handler)(int));

// As set_sole_handler, in the one call that also tells what sig did before;
// false, nothing changed, when sig takes no handler.
bool exchange_for_sole_handler(int sig, void (*handler)(int), struct sigaction& before);

// Holds off every signal until release_signals(before).
void hold_all_signals(sigset_t& before);
void release_signals(const sigset_t& before);

// What sig does now: its handler, mask and flags; false when sig has none (SIGKILL).
bool action_of(int sig, struct sigaction& action);

// Gives sig an action of the caller's making.
void set_action(int sig, const struct sigaction& action);

// Lets sig through while it is blocked (as in its own handler).
void unblock(int sig);

// Sends sig to this process.
void raise(int sig);

// Sends sig to every process of this process's group, as a terminal's
// interrupt key does to its foreground group.
void signal_group(int sig);

} // namespace pcdialoge::sys
