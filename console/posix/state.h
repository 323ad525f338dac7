// All that the layer keeps between calls at a POSIX terminal, in one place.
#pragma once

#include "console/key_sequences.h"

#include <csignal>
#include <cstddef>
#include <termios.h>

namespace pcdialoge {

struct TerminalState {
    // Read by the signal handlers; the settings are written before any
    // handler is installed, and after that only by the handler of SIGCONT.
    volatile std::sig_atomic_t keys = 0;    // key mode is the mode wanted: from a key read to a line read
    volatile std::sig_atomic_t active = 0;  // key mode is on the terminal now
    volatile std::sig_atomic_t waiting = 0; // a key read waits for its key now
    volatile std::sig_atomic_t over = 0;    // the settings are back for good: the program ends
    bool looked = false;                    // standard input was looked at
    bool at_terminal = false;               // standard input is a terminal
    termios own_settings = {}; // the terminal's, from the start or the last continue: line mode, and the end's
    termios key_settings = {};
};

// The program's own action of each signal, as it was when the layer
// installed its handlers: those of its own handlers the layer calls.
struct SignalState {
    struct sigaction program[NSIG] = {};
    bool fatal_taken = false;                // the layer's handlers of the fatal signals are on
    bool stops_taken = false;                // ... and of stop and continue, at a terminal
    volatile std::sig_atomic_t settled = 0;  // a fatal end has written out and handed back
};

// Where the echo goes.
struct EchoState {
    // The terminal the keys come from, open for writing: its descriptor plus
    // one, so that 0, as before the set-up, is none.
    int fd_plus_one = 0;
    bool shares_output = false; // cout writes to the same terminal, whose column it keeps
};

// Keys typed in key mode that reach the terminal just as its line mode goes
// on come as one piece with the line before them; what follows the line's
// end is kept here for the reads after it (at most what a terminal holds).
// A string the terminal reports is read here too, a buffer at a time, and
// what came after its end is kept for the next reads.
struct TypedAhead {
    unsigned char bytes[4096] = {};
    std::size_t from = 0;
    std::size_t to = 0;
};

// The keyboard protocol, read by the signal handlers too.
struct KeyProtocolState {
    volatile std::sig_atomic_t asking = 0;   // asked, and the sentinel not back
    volatile std::sig_atomic_t answered = 0; // the terminal speaks it
    volatile std::sig_atomic_t pushed = 0;   // on the terminal's stack now
};

// Each member starts at zero: the state needs no initial bytes in the program.
struct State {
    TerminalState terminal;
    TypedAhead typed_ahead;
    SignalState signals;
    KeySequences keys;
    EchoState echo;
    KeyProtocolState protocol;
};

extern State state;

} // namespace pcdialoge
