// Keys from a Windows console: its key events, and the echo written straight
// to its screen at the cursor.
#include "console/keyboard.h"

#include "console/codepage.h"
#include "console/control_codes.h"
#include "console/want_of_input.h"
#include "console/windows/terminal.h"
#include "console/windows/key_events.h"
#include "console/windows/state.h"
#include "console/windows/sys.h"


namespace pcdialoge::keyboard {

bool enter_key_mode()
{
    return terminal::enter_key_mode();
}

// The echo goes to the screen itself, wherever standard output goes.
void set_up()
{
    state.screen = sys::calls.create_file(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                          nullptr, OPEN_EXISTING, 0, nullptr);
}

static windows::KeyEvent event_of(const KEY_EVENT_RECORD& record)
{
    return {record.bKeyDown != 0, record.wRepeatCount, record.wVirtualKeyCode,
            static_cast<char16_t>(record.uChar.UnicodeChar), record.dwControlKeyState};
}

// One event at a time, so that keys typed ahead stay in the console for
// whoever reads after this program.
pc_keys::Key read_key()
{
    if (state.repeats_due > 0) {
        --state.repeats_due;
        return state.repeated;
    }
    for (;;) {
        INPUT_RECORD record = {};
        DWORD got = 0;
        if (!sys::calls.read_console_input(state.console.input, &record, 1, &got) || got == 0)
            end_for_want_of_input();
        if (record.EventType != KEY_EVENT)
            continue; // mouse, focus, menu and buffer-size events are no keys
        pc_keys::Key key = {};
        const unsigned count = windows::keys_of(event_of(record.Event.KeyEvent), key);
        if (count == 0)
            continue;
        state.repeated = key;
        state.repeats_due = count - 1;
        return key;
    }
}

void leave_key_mode()
{
    terminal::enter_line_mode();
}

// The console's line input, with its own echo and editing; key events typed
// ahead stay in its input buffer for the line, in order.
std::size_t read_line(void* buf, std::size_t n)
{
    leave_key_mode();
    return sys::read(sys::standard_input, buf, n);
}

static void write_screen(const wchar_t* text, DWORD n)
{
    DWORD put = 0;
    sys::calls.write_console(state.screen, text, n, &put, nullptr);
}

// The console knows the cursor: Enter takes it to the first column of its
// line, Backspace one column left but never past the first, the line feed one
// line down in the same column (the screen scrolls at the bottom), the bell
// rings, and every other code shows its code page 437 glyph.
void echo(unsigned char code)
{
    CONSOLE_SCREEN_BUFFER_INFO info = {};
    if (!sys::calls.get_screen_buffer_info(state.screen, &info))
        return;
    COORD at = info.dwCursorPosition;
    switch (code) {
    case control::enter:
        at.X = 0;
        sys::calls.set_cursor_position(state.screen, at);
        return;
    case control::backspace:
        if (at.X > 0) {
            --at.X;
            sys::calls.set_cursor_position(state.screen, at);
        }
        return;
    case control::bell:
        write_screen(L"\a", 1);
        return;
    case control::line_feed:
        if (at.Y + 1 < info.dwSize.Y) {
            ++at.Y;
        } else {
            write_screen(L"\n", 1);
            sys::calls.get_screen_buffer_info(state.screen, &info);
            at.Y = info.dwCursorPosition.Y;
        }
        sys::calls.set_cursor_position(state.screen, at);
        return;
    default: {
        const wchar_t glyph = static_cast<wchar_t>(codepage::glyph(code));
        write_screen(&glyph, 1);
        return;
    }
    }
}

// The console hands over whole key events: no key is ever begun and unfinished.
void drain()
{
}

} // namespace pcdialoge::keyboard
