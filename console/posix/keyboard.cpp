// Keys from a POSIX terminal: its bytes read one at a time and decoded, and
// the echo written to the terminal itself; and lines, in the terminal's own
// line mode, or edited by the layer in key mode where keys typed ahead wait.
#include "console/keyboard.h"

#include "console/control_codes.h"
#include "console/echo.h"
#include "console/escape_run.h"
#include "console/key_loop.h"
#include "console/line_discipline.h"
#include "console/posix/key_protocol.h"
#include "console/posix/state.h"
#include "console/posix/sys.h"
#include "console/output_stream.h"
#include "console/posix/terminal.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace pcdialoge::keyboard {

// The echo must reach the terminal the keys come from: standard input when
// it is open for writing; else another descriptor on that terminal; else
// that terminal opened once more (as for `compass < /dev/tty > walk.txt`).
static int echo_target()
{
    if (sys::is_writable(STDIN_FILENO))
        return STDIN_FILENO;
    static constexpr int others[] = {STDOUT_FILENO, STDERR_FILENO};
    for (int fd : others) {
        if (sys::same_terminal(fd, STDIN_FILENO) && sys::is_writable(fd))
            return fd;
    }
    return sys::open_for_writing(STDIN_FILENO);
}

void set_up()
{
    state.keys = KeySequences(terminal::erase_key());
    const int echo_fd = echo_target();
    state.echo.fd_plus_one = echo_fd + 1;
    state.echo.shares_output = echo_fd >= 0 && sys::same_terminal(STDOUT_FILENO, echo_fd);
    key_protocol::ask();
}

bool enter_key_mode()
{
    return terminal::enter_key_mode();
}

// Within a string the terminal reports (a clipboard's may be megabytes), all
// that has come is taken in one read and kept with the bytes of a line, so
// that the string costs a read per buffer, not a poll and a read per byte.
static bool read_what_has_come()
{
    TypedAhead& ahead = state.typed_ahead;
    ahead.from = 0;
    ahead.to = sys::read(STDIN_FILENO, ahead.bytes, sizeof ahead.bytes);
    return ahead.to > 0;
}

// Bytes kept from an earlier read come first, without a wait; then one byte
// from the terminal, so that keys typed ahead stay there for whoever reads
// after this program; a string begun, all that has come.
static int read_byte(int timeout_ms)
{
    TypedAhead& ahead = state.typed_ahead;
    // The byte before may have ended the answer to the protocol's question.
    if (key_protocol::take_answers(state.keys.take_answers()))
        state.keys.speak_protocol();
    if (ahead.from == ahead.to) {
        ahead.from = ahead.to = 0;
        if (timeout_ms != no_timeout && !sys::wait_readable(STDIN_FILENO, timeout_ms))
            return no_byte_in_time;
        if (!state.keys.in_string()) {
            unsigned char byte = 0;
            return sys::read(STDIN_FILENO, &byte, 1) == 1 ? byte : end_of_input;
        }
        if (!read_what_has_come())
            return end_of_input;
    }
    const unsigned char byte = ahead.bytes[ahead.from++];
    if (ahead.from == ahead.to)
        ahead.from = ahead.to = 0;
    return byte;
}

pc_keys::Key read_key()
{
    key_protocol::push(); // again, after a line the layer edited
    terminal::wait_for_key(true);
    const pc_keys::Key key = read_key_from(state.keys, read_byte);
    terminal::wait_for_key(false);
    return key;
}

void drain()
{
    if (!state.terminal.active)
        return; // no key mode, no key begun
    KeySequences& keys = state.keys;
    pc_keys::Key dropped = {};
    while (keys.take(dropped)) {
    }
    while (keys.unfinished()) {
        const int byte = read_byte(sequence_timeout_ms);
        if (byte < 0)
            return;
        keys.feed(static_cast<unsigned char>(byte));
        while (keys.take(dropped)) {
        }
    }
}

// Feeds a byte to a decoder that looks only for the answers it sees.
static void feed_to_see(KeySequences& seen, unsigned char byte)
{
    pc_keys::Key dropped = {};
    while (!seen.feed(byte))
        seen.take(dropped);
}

// A key begun is complete as it stands, so that no byte of a line joins it.
static void complete_key_begun()
{
    while (state.keys.in_key())
        state.keys.pause();
}

void leave_key_mode()
{
    complete_key_begun();
    terminal::enter_line_mode();
}

static bool ends_line(unsigned char byte)
{
    return byte == control::line_feed || byte == control::enter;
}

// Enter typed in key mode is a carriage return, which the line mode hands
// over as it came: ended by it, the line ends as the line mode's own Enter
// would end it, with a line feed.
static void end_as_enter(unsigned char& line_end)
{
    if (line_end == control::enter)
        line_end = control::line_feed;
}

// The bytes up to the first line end, or all; the rest is kept for the key
// reads. A line typed in line mode is one read; a longer read holds keys
// typed ahead in key mode that came in the moment the line mode was put on,
// which the terminal hands over unedited with it.
static std::size_t keep_what_follows_the_line(unsigned char* bytes, std::size_t got)
{
    std::size_t line = 0;
    while (line < got && !ends_line(bytes[line]))
        ++line;
    if (line + 1 >= got)
        return got;
    TypedAhead& ahead = state.typed_ahead;
    const std::size_t rest = got - line - 1;
    std::memcpy(ahead.bytes, bytes + line + 1, rest);
    ahead.from = 0;
    ahead.to = rest;
    return line + 1;
}

static std::size_t read_in_line_mode(unsigned char* bytes, std::size_t n)
{
    terminal::enter_line_mode();
    // No more than a terminal holds, so that all after the line has room.
    const std::size_t most = n < sizeof state.typed_ahead.bytes ? n : sizeof state.typed_ahead.bytes;
    std::size_t got = keep_what_follows_the_line(bytes, sys::read(STDIN_FILENO, bytes, most));
    // What the terminal reported while its line mode read is no text of the line.
    got = drop_reports(reinterpret_cast<char*>(bytes), got);
    // The terminal echoed the line's Enter as a new line: the cursor stands at its start.
    if (got > 0 && bytes[got - 1] == '\n')
        output_stream.set_column(0);
    if (got > 0)
        end_as_enter(bytes[got - 1]);
    return got;
}

// ---- a line typed ahead in key mode -----------------------------------------

// Keys typed in key mode wait: kept here, or at the terminal while key mode is on.
static bool keys_wait()
{
    const TypedAhead& ahead = state.typed_ahead;
    return ahead.from < ahead.to || (state.terminal.active && sys::wait_readable(STDIN_FILENO, 0));
}

static int editing_key(cc_t key)
{
    return key != _POSIX_VDISABLE ? key : LineDiscipline::none;
}

// The terminal's own keys, each as its line mode takes it: the signal keys
// with ISIG, the word erase, literal-next, reprint and second end-of-line
// keys with IEXTEN, the flow control keys with IXON.
static LineDiscipline::Keys editing_keys()
{
    const termios& own = state.terminal.own_settings;
    const cc_t* keys = own.c_cc;
    const bool signals = own.c_lflag & ISIG;
    const bool extended = own.c_lflag & IEXTEN;
    const bool flow = own.c_iflag & IXON;
    const auto only = [](bool on, cc_t key) { return on ? editing_key(key) : LineDiscipline::none; };
    LineDiscipline::Keys editing = {editing_key(keys[VERASE]), LineDiscipline::none, editing_key(keys[VKILL]),
                                    editing_key(keys[VEOF]), only(signals, keys[VINTR])};
    editing.word_erase = only(extended, keys[VWERASE]);
    editing.literal_next = only(extended, keys[VLNEXT]);
    editing.reprint = only(extended, keys[VREPRINT]);
    editing.quit = only(signals, keys[VQUIT]);
    editing.suspend = only(signals, keys[VSUSP]);
    editing.end_of_line = editing_key(keys[VEOL]);
    editing.other_end_of_line = only(extended, keys[VEOL2]);
    editing.stop_output = only(flow, keys[VSTOP]);
    editing.start_output = only(flow, keys[VSTART]);
    editing.controls_are_text = true;
    editing.protocol_forms = state.protocol.answered; // keys typed before the pop
    return editing;
}

// To the terminal the keys come from, if it could be written to.
static void write_echo(const char* bytes, std::size_t n)
{
    const int fd = state.echo.fd_plus_one - 1;
    if (fd >= 0)
        sys::write_all(fd, bytes, n);
}

// The terminal's width is not asked for: as in the terminal's own line mode,
// an erase steps back with a backspace, and a line that wraps is the
// terminal's to show.
constexpr unsigned unbounded_width = 1u << 30;

// A signal key acts as the terminal's own would: its signal goes to the
// foreground group, which is this program's while it reads (the interrupt
// and quit keys end it, the terminal restored; the suspend key stops it,
// and at the continue the read goes on in key mode); as the terminal's line
// mode drops the line begun, the line begins anew after the key's echo.
static void signal_from(LineDiscipline& line)
{
    static constexpr int signals[] = {SIGINT, SIGQUIT, SIGTSTP};
    sys::signal_group(signals[static_cast<int>(line.signal())]);
    const unsigned after_echo = line.column();
    line.forget();
    line.begin(after_echo);
}

// Reads the line in key mode with the layer's own editing and echo, byte by
// byte, so that the keys after the line's end stay unread at the terminal
// for the next key read, or for the shell after the program.
static std::size_t read_in_key_mode(unsigned char* bytes, std::size_t n)
{
    terminal::enter_key_mode();
    key_protocol::pop(); // the line's keys in the forms its editing knows
    LineDiscipline line(write_echo, unbounded_width, editing_keys());
    line.begin(state.echo.shares_output ? output_stream.column() : 0);
    terminal::wait_for_key(true);
    LineDiscipline::Outcome outcome = LineDiscipline::Outcome::more;
    while (outcome == LineDiscipline::Outcome::more) {
        // Within a sequence begun, a pause decides: Escape alone, or a sequence cut short.
        const int byte = read_byte(line.in_sequence() ? line.patience_ms() : no_timeout);
        if (byte == no_byte_in_time) {
            line.pause();
            continue;
        }
        outcome = byte < 0 ? LineDiscipline::Outcome::end : line.take(static_cast<unsigned char>(byte));
        if (outcome == LineDiscipline::Outcome::interrupt) {
            signal_from(line);
            outcome = LineDiscipline::Outcome::more;
        }
    }
    terminal::wait_for_key(false);
    if (state.echo.shares_output)
        output_stream.set_column(line.column());
    const std::size_t got = line.size() < n ? line.size() : n;
    std::memcpy(bytes, line.line(), got);
    return got;
}

// A line read while the protocol's question is out waits for the answer (a
// second at the most for each byte), so that none of it joins the line: what
// came is kept for the line, whose editing drops the answer's sequences.
static void await_answer()
{
    KeySequences seen;
    TypedAhead& ahead = state.typed_ahead;
    for (std::size_t i = ahead.from; i < ahead.to; ++i)
        feed_to_see(seen, ahead.bytes[i]);
    while (key_protocol::asking()) {
        if (key_protocol::take_answers(seen.take_answers())) {
            state.keys.speak_protocol();
            return;
        }
        if (ahead.to == sizeof ahead.bytes || !sys::wait_readable(STDIN_FILENO, report_timeout_ms) ||
            sys::read(STDIN_FILENO, ahead.bytes + ahead.to, 1) != 1) {
            key_protocol::give_up();
            return;
        }
        feed_to_see(seen, ahead.bytes[ahead.to++]);
    }
}

std::size_t read_line(void* buf, std::size_t n)
{
    complete_key_begun();
    if (key_protocol::asking())
        await_answer();
    unsigned char* const bytes = static_cast<unsigned char*>(buf);
    return keys_wait() ? read_in_key_mode(bytes, n) : read_in_line_mode(bytes, n);
}

void echo(unsigned char code)
{
    // Straight to the terminal the keys come from, not through cout: the
    // echo is the screen's, wherever standard output goes. The screen's
    // column is cout's when cout writes to that screen; else it is not known
    // here (cout's text may reach the screen through a pipe, and what stood
    // on the line before is the terminal's), and the terminal itself stops
    // a backspace at the start of the line.
    const EchoState& e = state.echo;
    const Echo shown = echo_of(code, e.shares_output ? output_stream.column() : unknown_column, true);
    write_echo(shown.bytes, shown.count);
    if (e.shares_output)
        output_stream.set_column(shown.column);
}

} // namespace pcdialoge::keyboard
