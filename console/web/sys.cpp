// Standard input and output in the browser: both are the page's terminal.
// Typed lines go through the layer's own line discipline, since the page has
// none; output goes to the terminal as it stands.
#include "console/sys.h"

#include "console/key_sequences.h"
#include "console/output_stream.h"
#include "console/web/page.h"
#include "console/web/state.h"

#include <cstdlib>
#include <cstring>

namespace pcdialoge::sys {

bool is_terminal(int fd)
{
    return fd >= 0 && fd <= 2;
}

void write_all(int, const void* buf, std::size_t n)
{
    page::write(static_cast<const char*>(buf), n);
}

void unread(int, std::size_t)
{
}

void skip(int, std::size_t)
{
}

// Ctrl-C at a typed line: the end an interrupt makes, with the status a
// shell reports for it.
[[noreturn]] static void interrupted()
{
    page::write("\r\n", 2);
    std::_Exit(130);
}

// Waits until a typed line is complete; false at the end of the input.
static bool line_complete()
{
    LineDiscipline& line = state.line;
    if (!state.line_done && line.size() == 0)
        line.begin(output_stream.column()); // nothing is written while a line is read
    while (!state.line_done) {
        // Escape alone is told from a sequence by the same pause as a key's.
        const int byte = page::read_byte(line.in_sequence() ? sequence_timeout_ms : -1);
        if (byte < 0 && line.in_sequence()) {
            line.pause();
            continue;
        }
        if (byte < 0)
            return false;
        switch (line.take(static_cast<unsigned char>(byte))) {
        case LineDiscipline::Outcome::more:
            break;
        case LineDiscipline::Outcome::line:
            state.line_done = true;
            output_stream.set_column(line.column());
            break;
        case LineDiscipline::Outcome::end:
            return false;
        case LineDiscipline::Outcome::interrupt:
            interrupted();
        }
    }
    return true;
}

std::size_t read(int fd, void* buf, std::size_t n)
{
    if (fd != standard_input || !line_complete())
        return 0;
    const std::size_t left = state.line.size() - state.handed;
    const std::size_t take = left < n ? left : n;
    std::memcpy(buf, state.line.line() + state.handed, take);
    state.handed += take;
    if (state.handed == state.line.size()) {
        state.line.forget();
        state.line_done = false;
        state.handed = 0;
    }
    return take;
}

} // namespace pcdialoge::sys
