#include "console/posix/key_protocol.h"

#include "console/posix/state.h"
#include "console/sys.h"

#include <cstdlib>
#include <cstring>

namespace pcdialoge::key_protocol {

// The terminals that speak the protocol, by the TERM they set ...
static constexpr const char* terms[] = {"xterm-kitty", "foot", "foot-extra", "wezterm", "xterm-ghostty", "alacritty"};
// ... and by the TERM_PROGRAM they set, where their TERM is xterm's.
static constexpr const char* programs[] = {"WezTerm", "ghostty", "iTerm.app"};

static bool names_one_of(const char* name, const char* const* names, std::size_t count)
{
    for (std::size_t i = 0; name != nullptr && i < count; ++i) {
        if (std::strcmp(name, names[i]) == 0)
            return true;
    }
    return false;
}

// A multiplexer (tmux, screen) in between keeps the TERM_PROGRAM of the
// terminal it runs in, but does not pass the protocol through.
static bool speaks_protocol()
{
    const char* term = std::getenv("TERM");
    if (term != nullptr && (std::strncmp(term, "screen", 6) == 0 || std::strncmp(term, "tmux", 4) == 0))
        return false;
    return names_one_of(term, terms, sizeof terms / sizeof terms[0]) ||
           names_one_of(std::getenv("TERM_PROGRAM"), programs, sizeof programs / sizeof programs[0]);
}

static void write_to_terminal(const char* bytes)
{
    const int fd = state.echo.fd_plus_one - 1;
    if (fd >= 0)
        sys::write_all(fd, bytes, std::strlen(bytes));
}

void ask()
{
    if (!state.terminal.active || !speaks_protocol())
        return;
    state.protocol.asking = 1;
    write_to_terminal("\x1b[?u\x1b[c");
}

bool asking()
{
    return state.protocol.asking;
}

bool take_answers(unsigned answers)
{
    KeyProtocolState& p = state.protocol;
    if (!p.asking || answers == 0)
        return false;
    p.asking = 0;
    if (!(answers & KeySequences::answer_flags))
        return false;
    p.answered = 1;
    push();
    return true;
}

void give_up()
{
    state.protocol.asking = 0;
}

// Disambiguate escape codes (1), so that Escape, and Alt and Ctrl with any
// key, are told apart; report alternate keys (4), so that Alt and Ctrl go by
// the key's place on the PC's layout, as the PC's codes do.
void push()
{
    KeyProtocolState& p = state.protocol;
    if (p.answered && !p.pushed && state.terminal.active) {
        p.pushed = 1;
        write_to_terminal("\x1b[>5u");
    }
}

void pop()
{
    KeyProtocolState& p = state.protocol;
    if (p.pushed) {
        p.pushed = 0;
        write_to_terminal("\x1b[<u");
    }
}

} // namespace pcdialoge::key_protocol
