// The calls on standard input and output that every platform's seam gives.
#pragma once

#include <cstddef>

namespace pcdialoge::sys {

// The standard descriptors, by their POSIX numbers on every platform.
constexpr int standard_input = 0;
constexpr int standard_output = 1;

// Reads up to n bytes; returns the count, 0 at the end of input or on an error.
std::size_t read(int fd, void* buf, std::size_t n);

// Writes all n bytes, waiting while the descriptor is full; what the file
// refuses (full, closed) is dropped.
void write_all(int fd, const void* buf, std::size_t n);

// Tells whether fd is a terminal.
bool is_terminal(int fd);

// Moves a file's offset back by count bytes read but not used, so that the
// next reader of the file starts there; a pipe or terminal stays as it is.
void unread(int fd, std::size_t count);

// Moves a file's offset forward by count bytes, where unread moved it back.
void skip(int fd, std::size_t count);

} // namespace pcdialoge::sys
