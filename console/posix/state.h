// All that the layer keeps between calls at a POSIX terminal, in one place.
#pragma once

#include "console/key_sequences.h"

#include <csignal>
#include <termios.h>

namespace pcdialoge {

struct TerminalState {
    // Read by the signal handlers; the settings are written before any
    // handler is installed.
    volatile std::sig_atomic_t wanted = 0; // between entering key mode and the end
    volatile std::sig_atomic_t active = 0; // key mode is on the terminal now
    bool looked = false;                   // standard input was looked at
    bool at_terminal = false;              // standard input is a terminal
    termios own_settings = {};             // the terminal's, put back at the end
    termios key_settings = {};
};

// Where the echo goes.
struct EchoState {
    int fd = -1;                   // the terminal the keys come from, open for writing
    bool shares_output = false;    // cout writes to the same terminal, whose column it keeps
};

struct State {
    TerminalState terminal;
    KeySequences keys;
    EchoState echo;
};

extern State state;

} // namespace pcdialoge
