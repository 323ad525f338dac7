// A scripted stand-in for the Windows calls behind the console's seam, and
// a fresh start of the layer for every test.
#pragma once

#include "console/input_stream.h"
#include "console/output_stream.h"
#include "console/windows/state.h"
#include "console/windows/sys.h"
#include "installed_fake.h"

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace fake {

// The handles the fake hands out.
inline const HANDLE input = reinterpret_cast<HANDLE>(0x11);
inline const HANDLE output = reinterpret_cast<HANDLE>(0x12);
inline const HANDLE errors = reinterpret_cast<HANDLE>(0x13);
inline const HANDLE screen = reinterpret_cast<HANDLE>(0x14); // CONOUT$
inline const HANDLE thread = reinterpret_cast<HANDLE>(0x15);

// The script and the record of one fake console. A test fills the queues and flags; the calls
// below take from the front of the queues and note what the layer did, so a test can compare
// afterwards.
struct Console {
    bool input_is_console = true;
    bool output_is_console = true;
    DWORD own_mode = ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_MOUSE_INPUT;
    // set_console_mode changes this field and leaves own_mode alone, so comparing the two shows
    // whether the starting mode has been put back.
    DWORD mode = own_mode;
    std::deque<INPUT_RECORD> events;       // what the keyboard sends; then the input ends
    std::deque<INPUT_RECORD> later;        // ... what it sends once its input has been flushed
    std::deque<std::wstring> lines;        // what line input returns, a read each
    std::vector<DWORD> modes_at_line_read; // the input's mode at each of those reads
    std::deque<std::string> piped;         // standard input when it is no console
    std::wstring shown;                    // what reached the console's screen as text
    std::string written;                   // what went to redirected standard output
    DWORD write_error = 0;                 // WriteFile fails with this
    COORD cursor = {0, 0};
    COORD size = {80, 25};
    PHANDLER_ROUTINE handler = nullptr;
    LPTOP_LEVEL_EXCEPTION_FILTER exception_filter = nullptr;
    void (*abort_handler)(int) = nullptr;
    int suspended = 0;                     // threads the layer suspended
    UINT exit_status = 0;
    DWORD processes = 2;                   // on the console: the program and the shell
    std::wstring title;
    bool input_is_file = false;            // piped standard input is a file on disk
    LONGLONG offset = 0;                   // ... and where its reads have got to
    bool real_end = false;                 // threads and fiber-local storage are the system's own
    bool threads_fail = false;
    DWORD thread_status = STILL_ACTIVE;    // of every thread, until the process ends
    PFLS_CALLBACK_FUNCTION at_the_end = nullptr; // fiber-local storage's callback ...
    void* value = nullptr;                 // ... and the value it is called with
};

// The calls must keep the signatures of the Windows functions, which leave no room for a context
// argument, so they reach their state through this pointer. It has to be set before a call that
// uses it.
inline Console* current = nullptr;

inline HANDLE WINAPI get_std_handle(DWORD which)
{
    // Any value other than the input and output selectors yields the errors handle.
    return which == STD_INPUT_HANDLE ? input : which == STD_OUTPUT_HANDLE ? output : errors;
}

inline BOOL WINAPI get_console_mode(HANDLE h, LPDWORD mode)
{
    if (h == input && current->input_is_console) {
        *mode = current->mode;
        return TRUE;
    }
    // The screen handle counts as a console even while output is redirected, so output_is_console
    // = false still leaves a console to write to.
    if ((h == output && current->output_is_console) || h == screen) {
        *mode = ENABLE_PROCESSED_OUTPUT;
        return TRUE;
    }
    return FALSE;
}

inline BOOL WINAPI set_console_mode(HANDLE, DWORD mode)
{
    // The handle is ignored: there is one stored mode, the one get_console_mode reports for the
    // input.
    current->mode = mode;
    return TRUE;
}

inline BOOL WINAPI read_file(HANDLE, LPVOID buf, DWORD n, LPDWORD got, LPOVERLAPPED)
{
    *got = 0;
    if (current->piped.empty())
        return FALSE; // the writer has gone
    std::string& chunk = current->piped.front();
    // A read never joins two chunks, and a chunk longer than the buffer is served in pieces:
    // "hello" read with n = 2 comes as "he", "ll", "o", and only then leaves the queue. An empty
    // chunk gives a successful read of 0 bytes, which differs from the failure on an empty queue.
    const DWORD take = chunk.size() < n ? static_cast<DWORD>(chunk.size()) : n;
    chunk.copy(static_cast<char*>(buf), take);
    chunk.erase(0, take);
    if (chunk.empty())
        current->piped.pop_front();
    *got = take;
    current->offset += take;
    return TRUE;
}

// Lives outside Console, so a new Console does not reset it, and a successful write does not clear
// it either.
inline DWORD last_error = 0;

inline BOOL WINAPI write_file(HANDLE, LPCVOID buf, DWORD n, LPDWORD put, LPOVERLAPPED)
{
    // The error stays in force for every write until the field is set back to 0; nothing is
    // appended and the count is left untouched.
    if (current->write_error) {
        last_error = current->write_error;
        return FALSE;
    }
    current->written.append(static_cast<const char*>(buf), n);
    *put = n;
    return TRUE;
}

inline BOOL WINAPI read_console(HANDLE, LPVOID buf, DWORD n, LPDWORD got, LPVOID)
{
    *got = 0;
    // Noted before the check for an empty queue, so a read that fails leaves its mode here too.
    current->modes_at_line_read.push_back(current->mode);
    if (current->lines.empty())
        return FALSE;
    const std::wstring line = current->lines.front();
    current->lines.pop_front();
    // Unlike in read_file, what does not fit is dropped: "abcdef" with n = 4 gives "abcd", and the
    // next read starts on the next line. No line ending is added, so the script must contain it.
    const DWORD take = line.size() < n ? static_cast<DWORD>(line.size()) : n;
    line.copy(static_cast<wchar_t*>(buf), take);
    *got = take;
    return TRUE;
}

inline BOOL WINAPI write_console(HANDLE, const VOID* buf, DWORD n, LPDWORD put, LPVOID)
{
    const wchar_t* text = static_cast<const wchar_t*>(buf);
    current->shown.append(text, n);
    // Moves the cursor along with the text: "ab\nc" from column 0, row 0 ends at column 1, row 1.
    // The column does not wrap at the width of the screen, and a bell moves nothing.
    for (DWORD i = 0; i < n; ++i) {
        if (text[i] == L'\n') {
            current->cursor.X = 0;
            // On the last row the cursor stays put, as it does when a console scrolls.
            if (current->cursor.Y + 1 < current->size.Y)
                ++current->cursor.Y;
        } else if (text[i] != L'\a') {
            ++current->cursor.X;
        }
    }
    *put = n;
    return TRUE;
}

inline BOOL WINAPI read_console_input(HANDLE, PINPUT_RECORD records, DWORD, LPDWORD got)
{
    *got = 0;
    // Failing here instead of waiting lets a test whose script has run out come to an end.
    if (current->events.empty())
        return FALSE;
    // One record per call, however many the caller has room for.
    records[0] = current->events.front();
    current->events.pop_front();
    *got = 1;
    return TRUE;
}

inline BOOL WINAPI get_screen_buffer_info(HANDLE, PCONSOLE_SCREEN_BUFFER_INFO info)
{
    *info = {};
    // Only the size and the cursor are filled in; the window, the attributes and the rest stay
    // zero.
    info->dwSize = current->size;
    info->dwCursorPosition = current->cursor;
    return TRUE;
}

inline BOOL WINAPI set_cursor_position(HANDLE, COORD position)
{
    current->cursor = position;
    return TRUE;
}

inline BOOL WINAPI set_ctrl_handler(PHANDLER_ROUTINE handler, BOOL)
{
    current->handler = handler;
    return TRUE;
}

inline LPTOP_LEVEL_EXCEPTION_FILTER WINAPI set_unhandled_exception_filter(LPTOP_LEVEL_EXCEPTION_FILTER filter)
{
    current->exception_filter = filter;
    return nullptr;
}

inline HANDLE WINAPI get_current_process()
{
    // The same pseudo handle value that Windows uses for the current process; the one for the
    // thread is -2.
    return reinterpret_cast<HANDLE>(-1);
}

inline HANDLE WINAPI get_current_thread()
{
    return reinterpret_cast<HANDLE>(-2);
}

inline BOOL WINAPI duplicate_handle(HANDLE, HANDLE handle, HANDLE, LPHANDLE copy, DWORD, BOOL, DWORD)
{
    *copy = handle;
    return TRUE;
}

inline DWORD WINAPI suspend_thread(HANDLE)
{
    ++current->suspended;
    // The previous suspend count; a failure would be (DWORD)-1.
    return 0;
}

// A function taking a signal number and a handler and returning a handler, as the C library
// declares it. Only the handler for SIGABRT is kept.
inline void (*signal(int sig, void (*handler)(int)))(int)
{
    if (sig == SIGABRT)
        current->abort_handler = handler;
    return SIG_DFL;
}

inline HANDLE WINAPI create_file(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD, HANDLE)
{
    return screen;
}

inline DWORD WINAPI get_last_error()
{
    return last_error;
}

inline DWORD WINAPI get_file_type(HANDLE h)
{
    if (h == input && !current->input_is_console)
        return current->input_is_file ? FILE_TYPE_DISK : FILE_TYPE_PIPE;
    return FILE_TYPE_CHAR;
}

inline BOOL WINAPI set_file_pointer(HANDLE h, LARGE_INTEGER distance, PLARGE_INTEGER, DWORD method)
{
    if (h != input || method != FILE_CURRENT)
        return FALSE;
    // The distance is signed, so bytes can be given back: offset 10 moved by -4 becomes 6. Only
    // the number changes; piped does not get its bytes back.
    current->offset += distance.QuadPart;
    return TRUE;
}

inline DWORD WINAPI get_console_process_list(LPDWORD list, DWORD count)
{
    // Fills no more than count entries but returns the full number, so a caller with room for one
    // still learns that there are two.
    for (DWORD i = 0; i < current->processes && i < count; ++i)
        list[i] = 100 + i;
    return current->processes;
}

inline BOOL WINAPI set_console_title(LPCWSTR title)
{
    current->title = title;
    // What a death test can see of its child, in ASCII.
    std::string shown;
    for (const wchar_t* c = title; *c; ++c)
        shown += *c < 0x80 ? static_cast<char>(*c) : '?';
    std::fprintf(stderr, "title: %s\n", shown.c_str());
    return TRUE;
}

inline DWORD WINAPI get_module_file_name(HMODULE, LPWSTR name, DWORD size)
{
    const std::wstring path = L"C:\\pcdialoge\\quotient.exe";
    path.copy(name, size);
    // copy writes no terminator. A short buffer gives up its last place for it: size 10 keeps nine
    // characters. size must be at least 1, or size - 1 would wrap around.
    name[path.size() < size ? path.size() : size - 1] = L'\0';
    return static_cast<DWORD>(path.size());
}

inline BOOL WINAPI flush_console_input(HANDLE)
{
    // Pending events are lost and the later ones take their place; a second flush leaves the queue
    // empty.
    current->events = current->later;
    current->later.clear();
    return TRUE;
}

inline HANDLE WINAPI create_thread(LPSECURITY_ATTRIBUTES security, SIZE_T stack, LPTHREAD_START_ROUTINE start,
                                   LPVOID argument, DWORD flags, LPDWORD id)
{
    if (current->real_end)
        return ::CreateThread(security, stack, start, argument, flags, id);
    // No thread is started and the start routine never runs; the caller merely gets a handle that
    // get_exit_code_thread recognises.
    return current->threads_fail ? nullptr : thread;
}

inline BOOL WINAPI get_exit_code_thread(HANDLE h, LPDWORD status)
{
    if (current->real_end)
        return ::GetExitCodeThread(h, status);
    *status = current->thread_status;
    return h == thread;
}

inline DWORD WINAPI fls_alloc(PFLS_CALLBACK_FUNCTION callback)
{
    if (current->real_end)
        return ::FlsAlloc(callback);
    // There is one slot, so a further allocation replaces the callback.
    current->at_the_end = callback;
    return 1;
}

inline BOOL WINAPI fls_set_value(DWORD slot, PVOID value)
{
    if (current->real_end)
        return ::FlsSetValue(slot, value);
    current->value = value;
    return TRUE;
}

// The process ends with status: every other thread ends with it, then the
// callbacks of fiber-local storage run.
inline void end_process(DWORD status)
{
    // Set before the callback runs, so that a callback asking for a thread's exit code finds it
    // ended and not STILL_ACTIVE.
    current->thread_status = status;
    // As in Windows, a null value means no callback. With real_end set, fls_alloc and
    // fls_set_value store nothing here, and the system makes the call itself.
    if (current->at_the_end && current->value)
        current->at_the_end(current->value);
}

inline void fresh_start()
{
    // The qualification matters: without it the function would call itself without end.
    pcdialoge::fresh_start();
}

// The fake's calls, in the seam's table.
inline const pcdialoge::sys::Calls calls = {
    .get_std_handle = get_std_handle,
    .get_console_mode = get_console_mode,
    .set_console_mode = set_console_mode,
    .read_file = read_file,
    .write_file = write_file,
    .read_console = read_console,
    .write_console = write_console,
    .read_console_input = read_console_input,
    .get_screen_buffer_info = get_screen_buffer_info,
    .set_cursor_position = set_cursor_position,
    .set_ctrl_handler = set_ctrl_handler,
    .create_file = create_file,
    .get_last_error = get_last_error,
    .get_file_type = get_file_type,
    .set_file_pointer = set_file_pointer,
    .get_console_process_list = get_console_process_list,
    .set_console_title = set_console_title,
    .get_module_file_name = get_module_file_name,
    .flush_console_input = flush_console_input,
    .create_thread = create_thread,
    .get_exit_code_thread = get_exit_code_thread,
    .fls_alloc = fls_alloc,
    .fls_set_value = fls_set_value,
    .set_unhandled_exception_filter = set_unhandled_exception_filter,
    .get_current_process = get_current_process,
    .get_current_thread = get_current_thread,
    .duplicate_handle = duplicate_handle,
    .suspend_thread = suspend_thread,
    .signal = signal,
};

// Points the seam at the fake for as long as it lives, and starts the layer afresh.
using Installed = InstalledFake<Console, current, calls>;

// A key-down event.
inline INPUT_RECORD key(WORD virtual_key, wchar_t character, DWORD state = 0, WORD repeat = 1, bool down = true)
{
    // Zeroed first, so that the fields not set below, such as the scan code, have a known value.
    INPUT_RECORD r = {};
    r.EventType = KEY_EVENT;
    r.Event.KeyEvent.bKeyDown = down;
    r.Event.KeyEvent.wRepeatCount = repeat;
    r.Event.KeyEvent.wVirtualKeyCode = virtual_key;
    r.Event.KeyEvent.uChar.UnicodeChar = character;
    r.Event.KeyEvent.dwControlKeyState = state;
    return r;
}

inline INPUT_RECORD other_event(WORD type)
{
    // Only the type is set; the event's own data stays zero.
    INPUT_RECORD r = {};
    r.EventType = type;
    return r;
}

} // namespace fake
