// Keys from the page's terminal: the page sends each key the browser tells
// apart as the keyboard protocol's event (CSI code ; modifiers u), the rest
// as xterm.js does, whatever the program reads; keys are decoded as at a
// terminal that speaks the protocol, and the echo goes to the same screen as
// the output, at the cursor they share, and is shown at once. Typed lines go
// through the layer's own line discipline, since the page has none, which
// takes a protocol's key as the same key in the older forms.
#include "console/keyboard.h"

#include "console/control_codes.h"
#include "console/echo.h"
#include "console/key_loop.h"
#include "console/key_sequences.h"
#include "console/line_discipline.h"
#include "console/output_stream.h"
#include "console/web/page.h"
#include "console/web/state.h"

#include <cstdlib>
#include <cstring>

namespace pcdialoge::keyboard {

// The page's terminal has no modes: its keys are always there.
bool enter_key_mode()
{
    return true;
}

// xterm.js sends DEL for the erase key; the page's bytes come whole, so an
// Escape byte alone (the key bar's, one pasted) needs only the Escape pause.
void set_up()
{
    state.keys = KeySequences(control::del);
    state.keys.speak_protocol(true);
}

pc_keys::Key read_key()
{
    return read_key_from(state.keys, page::read_byte);
}

// The page's lines go through the layer's own line discipline, never through
// the key decoder: there is no mode to leave.
void leave_key_mode()
{
}

// Ctrl-C or Ctrl-\ at a typed line: the end the signal makes, with the
// status a shell reports for it (SIGINT's, SIGQUIT's).
[[noreturn]] static void interrupted(LineDiscipline::Signal which)
{
    page::write("\r\n", 2);
    std::_Exit(which == LineDiscipline::Signal::quit ? 131 : 130);
}

// A Linux terminal's keys after `stty sane`, and ^H as an erase too; keys
// come in the protocol's forms too, as the page sends them. Ctrl-Z has no
// place: a program stopped on the page could never be continued, as no shell
// is there; it edits nothing, as ^S and ^Q.
static constexpr EditingKeys page_keys = {
    .erase = 0x7f, .other_erase = '\b', .kill = 0x15, .end = 0x04, .interrupt = 0x03,
    .word_erase = 0x17, .literal_next = 0x16, .reprint = 0x12, .quit = 0x1c,
    .stop_output = 0x13, .start_output = 0x11, .protocol_forms = true,
};

static LineDiscipline& line_editing()
{
    std::optional<LineDiscipline>& editing = state.line.editing;
    if (!editing)
        editing.emplace(page::write_echo, page::columns, page_keys);
    return *editing;
}

// Waits until a typed line is complete; false at the end of the input.
static bool line_complete()
{
    LineDiscipline& line = line_editing();
    if (!state.line.done && line.size() == 0)
        line.begin(output_stream.column()); // nothing is written while a line is read
    while (!state.line.done) {
        // Escape alone is told from a sequence by the same pause as a key's.
        const int byte = page::read_byte(line.in_sequence() ? sequence_timeout_ms : no_timeout);
        if (byte == no_byte_in_time && line.in_sequence()) {
            line.pause();
            continue;
        }
        if (byte < 0)
            return false;
        switch (line.take(static_cast<unsigned char>(byte))) {
        case LineDiscipline::Outcome::more:
            break;
        case LineDiscipline::Outcome::line:
            state.line.done = true;
            output_stream.set_column(line.column());
            break;
        case LineDiscipline::Outcome::end:
            return false;
        case LineDiscipline::Outcome::interrupt:
            interrupted(line.signal());
        }
    }
    return true;
}

std::size_t read_line(void* buf, std::size_t n)
{
    if (!line_complete())
        return 0;
    TypedLine& typed = state.line;
    LineDiscipline& line = *typed.editing;
    const std::size_t left = line.size() - typed.handed;
    const std::size_t take = left < n ? left : n;
    std::memcpy(buf, line.line() + typed.handed, take);
    typed.handed += take;
    if (typed.handed == line.size()) {
        line.forget();
        typed.done = false;
        typed.handed = 0;
    }
    return take;
}

// What the page's terminal sends after the end reaches no one: there is
// nothing to leave behind.
void drain()
{
}

void echo(unsigned char code)
{
    const Echo shown = echo_of(code, output_stream.column(), true);
    page::write_echo(shown.bytes, shown.count);
    output_stream.set_column(shown.column);
    page::show_if_awaited();
}

} // namespace pcdialoge::keyboard
