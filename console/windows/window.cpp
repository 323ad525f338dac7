#include "console/windows/window.h"

#include "console/windows/state.h"
#include "console/windows/sys.h"

#include <cwchar>

namespace pcdialoge::window {

static bool alone_on_the_console()
{
    DWORD processes[2] = {};
    return sys::calls.get_console_process_list(processes, 2) == 1;
}

// The title of the held window, built by hand: the printf family would bring
// its floating-point formatting into every program.
class Title {
public:
    void add(const wchar_t* text, std::size_t n)
    {
        for (std::size_t i = 0; i < n && used_ + 1 < size; ++i)
            text_[used_++] = text[i];
        text_[used_] = L'\0';
    }
    void add(const wchar_t* text) { add(text, std::wcslen(text)); }
    void add(DWORD number)
    {
        wchar_t digits[10];
        std::size_t n = 0;
        do {
            digits[sizeof digits / sizeof *digits - ++n] = static_cast<wchar_t>(L'0' + number % 10);
            number /= 10;
        } while (number != 0);
        add(digits + sizeof digits / sizeof *digits - n, n);
    }
    const wchar_t* text() const { return text_; }

private:
    static constexpr std::size_t size = MAX_PATH + 80;
    wchar_t text_[size] = {};
    std::size_t used_ = 0;
};

// The program's own name, without its folder and ".exe".
static void add_program_name(Title& title)
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = sys::calls.get_module_file_name(nullptr, path, MAX_PATH);
    const wchar_t* start = path;
    const wchar_t* end = path + length;
    for (const wchar_t* c = path; c < path + length; ++c) {
        if (*c == L'\\' || *c == L'/')
            start = end = c + 1;
        else if (*c == L'.')
            end = c;
    }
    if (end == start)
        end = path + length;
    title.add(start, static_cast<std::size_t>(end - start));
}

// The status the process ends with, known once it is ending: the witness, a
// thread that never runs, was ended by it with that status. STILL_ACTIVE, or
// no witness, says nothing.
static bool ending_status(DWORD& status)
{
    return state.witness != nullptr && sys::calls.get_exit_code_thread(state.witness, &status) &&
           status != STILL_ACTIVE;
}

static void say_in_the_title()
{
    Title title;
    add_program_name(title);
    DWORD status = 0;
    const bool known = ending_status(status);
    title.add(known ? L" \u2013 beendet mit Status " : L" \u2013 beendet");
    if (known)
        title.add(status);
    title.add(L". Eine Taste schlie\u00dft das Fenster.");
    sys::calls.set_console_title(title.text());
}

// Keys typed ahead are dropped, so that only a key pressed after the end
// closes the window; key-down events only: the release of the last key
// pressed before is still to come.
static void wait_for_a_key(HANDLE input, DWORD mode)
{
    sys::calls.set_console_mode(input, mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
    sys::calls.flush_console_input(input);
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

// Called by the system as the process ends, on the thread that ends it, once
// every other thread (the witness too) has been ended.
static void WINAPI at_the_process_end(void*)
{
    const HANDLE input = sys::handle_of(sys::standard_input);
    DWORD mode = 0;
    if (!sys::console_mode(input, mode))
        return;
    say_in_the_title();
    wait_for_a_key(input, mode);
}

static DWORD WINAPI never_runs(void*)
{
    return 0;
}

void hold_if_alone()
{
    const HANDLE input = sys::handle_of(sys::standard_input);
    DWORD mode = 0;
    if (!sys::console_mode(input, mode) || !alone_on_the_console())
        return;
    state.witness = sys::calls.create_thread(nullptr, 0, never_runs, nullptr, CREATE_SUSPENDED, nullptr);
    // Fiber-local storage of this thread: its callback runs when the process ends.
    const DWORD slot = sys::calls.fls_alloc(at_the_process_end);
    if (slot == FLS_OUT_OF_INDEXES || !sys::calls.fls_set_value(slot, &state))
        at_the_process_end(nullptr); // held now, without the status it will end with
}

} // namespace pcdialoge::window
