// The system calls the console layer makes, behind one seam.
//
// Every call goes through `calls`, a table of plain function pointers that
// starts out pointing at libc; tests point it elsewhere to drive the layer
// without a terminal. The wrappers retry on EINTR so that a caught signal
// never turns into a lost byte or a spurious end of input.
#pragma once

#include <cstddef>
#include <poll.h>
#include <sys/types.h>
#include <termios.h>

namespace console::sys {

struct Calls {
    ssize_t (*read)(int fd, void* buf, std::size_t n);
    ssize_t (*write)(int fd, const void* buf, std::size_t n);
    int (*poll)(pollfd* fds, nfds_t count, int timeout_ms);
    int (*isatty)(int fd);
    int (*tcgetattr)(int fd, termios* settings);
    int (*tcsetattr)(int fd, int action, const termios* settings);
};

extern Calls calls;

// Reads up to n bytes; returns the count, 0 at end of input or on an error.
std::size_t read(int fd, void* buf, std::size_t n);

// Writes all n bytes; returns false when the file refuses them (full, closed).
bool write_all(int fd, const void* buf, std::size_t n);

// Waits until fd has a byte to read; false when timeout_ms passed first.
bool wait_readable(int fd, int timeout_ms);

// Tells whether fd is a terminal.
bool is_terminal(int fd);

} // namespace console::sys
