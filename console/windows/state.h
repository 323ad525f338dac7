// All that the layer keeps between calls at a Windows console, in one place.
#pragma once

#include "console/pc_keys.h"
#include "console/utf16.h"

#include <windows.h>

namespace pcdialoge {

struct ConsoleState {
    bool looked = false;       // standard input was looked at
    bool at_console = false;   // standard input is a console
    HANDLE input = nullptr;
    DWORD own_mode = 0;        // the console's, put back at the end
    DWORD key_mode = 0;
    volatile LONG active = 0;  // key mode is on now; the control handler's thread reads it
    volatile LONG over = 0;    // the modes were put back for good
    volatile LONG settled = 0; // a death has written out what cout held
    bool guarded = false;      // the layer's handlers of the ends it cannot finish are on
    LPTOP_LEVEL_EXCEPTION_FILTER program_filter = nullptr; // the filter before the layer's
    HANDLE program_thread = nullptr; // the thread that writes, stopped while the control handler writes out
};

// Text on its way between UTF-8 and the console's UTF-16.
struct TextState {
    bool within_line = false;                // of console input: a line begun, where Ctrl-Z is no end
    utf16::Decoder input = utf16::Decoder(); // of console input: a pair cut between two reads waits in it
    char cut[4] = {};                        // of console output: a character cut between two writes
    unsigned cut_count = 0;
};

// A standard descriptor's handle and whether it is a console, asked once.
struct StandardHandle {
    bool known = false;
    bool console = false;
    HANDLE handle = nullptr;
};

// Each member starts at zero: the state needs neither initial bytes in the
// program nor code run at its start.
struct State {
    StandardHandle standard[3];
    ConsoleState console;
    TextState text;
    HANDLE screen = nullptr;              // where the echo goes: the console's screen, from the first key mode on
    pc_keys::Key repeated = {};           // the key of the last event, and how often it is still due
    unsigned repeats_due = 0;
    HANDLE witness = nullptr;             // of the status the process ends with, in a held window
};

extern State state;

} // namespace pcdialoge
