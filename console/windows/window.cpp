#include "console/windows/window.h"

#include "console/windows/sys.h"

#include <cwchar>

namespace pcdialoge::window {

static bool alone_on_the_console()
{
    DWORD processes[2] = {};
    return sys::calls.get_console_process_list(processes, 2) == 1;
}

// The program's own name, without its folder and ".exe".
static void program_name(wchar_t* name, DWORD size)
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = sys::calls.get_module_file_name(nullptr, path, MAX_PATH);
    const wchar_t* start = path;
    for (DWORD i = 0; i < length; ++i) {
        if (path[i] == L'\\' || path[i] == L'/')
            start = path + i + 1;
    }
    std::swprintf(name, size, L"%ls", start);
    if (wchar_t* dot = std::wcsrchr(name, L'.'))
        *dot = L'\0';
}

static void say_in_the_title(int status)
{
    wchar_t name[MAX_PATH] = {};
    program_name(name, MAX_PATH);
    wchar_t title[MAX_PATH + 80] = {};
    std::swprintf(title, MAX_PATH + 80, L"%ls \u2013 beendet mit Status %d. Eine Taste schlie\u00dft das Fenster.", name,
                  status);
    sys::calls.set_console_title(title);
}

// Key-down events only: the release of the last Enter is still to come.
static void wait_for_a_key(HANDLE input, DWORD mode)
{
    sys::calls.set_console_mode(input, mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
    for (;;) {
        INPUT_RECORD record = {};
        DWORD got = 0;
        if (!sys::calls.read_console_input(input, &record, 1, &got) || got == 0)
            break;
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown)
            break;
    }
    sys::calls.set_console_mode(input, mode);
}

void hold_if_alone(int status)
{
    const HANDLE input = sys::handle_of(sys::standard_input);
    DWORD mode = 0;
    if (!sys::console_mode(input, mode) || !alone_on_the_console())
        return;
    say_in_the_title(status);
    wait_for_a_key(input, mode);
}

} // namespace pcdialoge::window
