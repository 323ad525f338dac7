#include "console/windows/sys.h"

#include "console/utf8.h"
#include "console/windows/state.h"
#include "console/windows/terminal.h"

namespace pcdialoge::sys {

Calls calls = {
    .get_std_handle = ::GetStdHandle,
    .get_console_mode = ::GetConsoleMode,
    .set_console_mode = ::SetConsoleMode,
    .read_file = ::ReadFile,
    .write_file = ::WriteFile,
    .read_console = ::ReadConsoleW,
    .write_console = ::WriteConsoleW,
    .read_console_input = ::ReadConsoleInputW,
    .get_screen_buffer_info = ::GetConsoleScreenBufferInfo,
    .set_cursor_position = ::SetConsoleCursorPosition,
    .set_ctrl_handler = ::SetConsoleCtrlHandler,
    .create_file = ::CreateFileW,
    .get_last_error = ::GetLastError,
    .get_file_type = ::GetFileType,
    .set_file_pointer = ::SetFilePointerEx,
    .get_console_process_list = ::GetConsoleProcessList,
    .set_console_title = ::SetConsoleTitleW,
    .get_module_file_name = ::GetModuleFileNameW,
    .flush_console_input = ::FlushConsoleInputBuffer,
    .create_thread = ::CreateThread,
    .get_exit_code_thread = ::GetExitCodeThread,
    .fls_alloc = ::FlsAlloc,
    .fls_set_value = ::FlsSetValue,
    .set_unhandled_exception_filter = ::SetUnhandledExceptionFilter,
    .get_current_process = ::GetCurrentProcess,
    .get_current_thread = ::GetCurrentThread,
    .duplicate_handle = ::DuplicateHandle,
    .suspend_thread = ::SuspendThread,
    .signal = ::signal,
};

bool console_mode(HANDLE console, DWORD& mode)
{
    return calls.get_console_mode(console, &mode) != 0;
}

// Asked once: every read and write would otherwise ask the console again.
static const StandardHandle& standard(int fd)
{
    static constexpr DWORD which[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    StandardHandle& s = state.standard[fd];
    if (!s.known) {
        DWORD mode = 0;
        s.handle = calls.get_std_handle(which[fd]);
        s.console = console_mode(s.handle, mode);
        s.known = true;
    }
    return s;
}

HANDLE handle_of(int fd)
{
    return standard(fd).handle;
}

bool is_terminal(int fd)
{
    return standard(fd).console;
}

// ---- reading ------------------------------------------------------------------

// A console line arrives in UTF-16 and goes on in UTF-8, as a Linux terminal
// sends it, through the decoder that UTF-16 files go through. Ctrl-Z at the
// start of a line is the console's end of input.
static std::size_t read_console(HANDLE console, char* buf, std::size_t n)
{
    bool& within_line = state.text.within_line;
    wchar_t wide[4096];
    // A unit gives at most 3 bytes, and a lead surrogate waiting from the last read 3 more.
    const std::size_t room = n > 6 ? (n - 6) / 3 : 0;
    const DWORD most = static_cast<DWORD>(room < 4096 ? room : 4096);
    for (;;) {
        DWORD got = 0;
        if (!calls.read_console(console, wide, most, &got, nullptr) || got == 0)
            return 0;
        if (!within_line && wide[0] == 0x1a)
            return 0;
        within_line = wide[got - 1] != L'\n';
        const std::size_t bytes = state.text.input.convert(reinterpret_cast<const unsigned char*>(wide),
                                                           2 * std::size_t{got}, reinterpret_cast<unsigned char*>(buf));
        if (bytes > 0)
            return bytes; // else a lead surrogate alone came, and waits for its trail
    }
}

std::size_t read(int fd, void* buf, std::size_t n)
{
    const StandardHandle& s = standard(fd);
    if (s.console)
        return read_console(s.handle, static_cast<char*>(buf), n);
    DWORD got = 0;
    const DWORD most = n < (1u << 30) ? static_cast<DWORD>(n) : 1u << 30;
    if (!calls.read_file(s.handle, buf, most, &got, nullptr))
        return 0; // a pipe whose writer has gone is an end like any other
    return got;
}

static void move_offset(int fd, LONGLONG by)
{
    const StandardHandle& s = standard(fd);
    if (by == 0 || calls.get_file_type(s.handle) != FILE_TYPE_DISK)
        return;
    LARGE_INTEGER distance = {};
    distance.QuadPart = by;
    calls.set_file_pointer(s.handle, distance, nullptr, FILE_CURRENT);
}

void unread(int fd, std::size_t count)
{
    move_offset(fd, -static_cast<LONGLONG>(count));
}

void skip(int fd, std::size_t count)
{
    move_offset(fd, static_cast<LONGLONG>(count));
}

// ---- writing ------------------------------------------------------------------

// The length of the UTF-8 text in p[0..n) without a character cut off at its end.
static std::size_t whole_characters(const char* p, std::size_t n)
{
    std::size_t start = n;
    unsigned continuation = 0;
    while (start > 0 && continuation < 3 && utf8::is_continuation(static_cast<unsigned char>(p[start - 1]))) {
        --start;
        ++continuation;
    }
    if (start == 0)
        return n;
    const unsigned length = utf8::length_of(static_cast<unsigned char>(p[start - 1]));
    return length > continuation + 1 ? start - 1 : n;
}

// To a console in UTF-16, so that the umlauts are right whatever its code
// page; a character cut between two writes waits for its other bytes.
static void write_console(HANDLE console, const char* p, std::size_t n)
{
    char* const cut = state.text.cut;
    unsigned& cut_count = state.text.cut_count;
    char text[8192 + 4];
    wchar_t wide[8192 + 4];
    while (n > 0) {
        std::size_t take = n < 8192 ? n : 8192;
        for (unsigned i = 0; i < cut_count; ++i)
            text[i] = cut[i];
        for (std::size_t i = 0; i < take; ++i)
            text[cut_count + i] = p[i];
        const std::size_t all = cut_count + take;
        const std::size_t whole = whole_characters(text, all);
        cut_count = static_cast<unsigned>(all - whole);
        for (unsigned i = 0; i < cut_count; ++i)
            cut[i] = text[whole + i];
        p += take;
        n -= take;
        const int count = MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(whole), wide, 8192 + 4);
        for (int done = 0; done < count;) {
            DWORD put = 0;
            if (!calls.write_console(console, wide + done, static_cast<DWORD>(count - done), &put, nullptr) || put == 0)
                return;
            done += static_cast<int>(put);
        }
    }
}

// A pipe whose reader has gone ends the program at once, as SIGPIPE does on
// a POSIX system: no walk fed endless keys writes on into the void.
[[noreturn]] static void reader_gone()
{
    terminal::restore();
    ::ExitProcess(reader_gone_status);
}

void write_all(int fd, const void* buf, std::size_t n)
{
    const StandardHandle& s = standard(fd);
    const char* p = static_cast<const char*>(buf);
    if (s.console)
        return write_console(s.handle, p, n);
    while (n > 0) {
        DWORD put = 0;
        const DWORD most = n < (1u << 30) ? static_cast<DWORD>(n) : 1u << 30;
        if (!calls.write_file(s.handle, p, most, &put, nullptr)) {
            const DWORD error = calls.get_last_error();
            if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED)
                reader_gone();
            return; // a full disk: what it refuses is dropped
        }
        p += put;
        n -= put;
    }
}

} // namespace pcdialoge::sys
