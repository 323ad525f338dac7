// The Windows calls the console layer makes, behind one seam: every call
// goes through `calls`, a table of plain function pointers.
#pragma once

#include "console/sys.h"

#include <csignal>
#include <windows.h>

namespace pcdialoge::sys {

struct Calls {
    HANDLE(WINAPI* get_std_handle)(DWORD which);
    BOOL(WINAPI* get_console_mode)(HANDLE console, LPDWORD mode);
    BOOL(WINAPI* set_console_mode)(HANDLE console, DWORD mode);
    BOOL(WINAPI* read_file)(HANDLE file, LPVOID buf, DWORD n, LPDWORD got, LPOVERLAPPED overlapped);
    BOOL(WINAPI* write_file)(HANDLE file, LPCVOID buf, DWORD n, LPDWORD put, LPOVERLAPPED overlapped);
    BOOL(WINAPI* read_console)(HANDLE console, LPVOID buf, DWORD n, LPDWORD got, LPVOID control);
    BOOL(WINAPI* write_console)(HANDLE console, const VOID* buf, DWORD n, LPDWORD put, LPVOID reserved);
    BOOL(WINAPI* read_console_input)(HANDLE console, PINPUT_RECORD records, DWORD n, LPDWORD got);
    BOOL(WINAPI* get_screen_buffer_info)(HANDLE console, PCONSOLE_SCREEN_BUFFER_INFO info);
    BOOL(WINAPI* set_cursor_position)(HANDLE console, COORD position);
    BOOL(WINAPI* set_ctrl_handler)(PHANDLER_ROUTINE handler, BOOL add);
    HANDLE(WINAPI* create_file)(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flags, HANDLE model);
    DWORD(WINAPI* get_last_error)();
    DWORD(WINAPI* get_file_type)(HANDLE file);
    BOOL(WINAPI* set_file_pointer)(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER position, DWORD method);
    DWORD(WINAPI* get_console_process_list)(LPDWORD processes, DWORD count);
    BOOL(WINAPI* set_console_title)(LPCWSTR title);
    DWORD(WINAPI* get_module_file_name)(HMODULE module, LPWSTR name, DWORD size);
    BOOL(WINAPI* flush_console_input)(HANDLE console);
    HANDLE(WINAPI* create_thread)(LPSECURITY_ATTRIBUTES security, SIZE_T stack, LPTHREAD_START_ROUTINE start,
                                  LPVOID argument, DWORD flags, LPDWORD id);
    BOOL(WINAPI* get_exit_code_thread)(HANDLE thread, LPDWORD status);
    DWORD(WINAPI* fls_alloc)(PFLS_CALLBACK_FUNCTION callback);
    BOOL(WINAPI* fls_set_value)(DWORD slot, PVOID value);
    LPTOP_LEVEL_EXCEPTION_FILTER(WINAPI* set_unhandled_exception_filter)(LPTOP_LEVEL_EXCEPTION_FILTER filter);
    HANDLE(WINAPI* get_current_process)();
    HANDLE(WINAPI* get_current_thread)();
    BOOL(WINAPI* duplicate_handle)(HANDLE from_process, HANDLE handle, HANDLE to_process, LPHANDLE copy,
                                   DWORD access, BOOL inherit, DWORD options);
    DWORD(WINAPI* suspend_thread)(HANDLE thread);
    // The C run time's, through which abort and an exception out of main end the program.
    void (*(*signal)(int sig, void (*handler)(int)))(int);
};

extern Calls calls;

// The handle of a standard descriptor (0, 1 or 2).
HANDLE handle_of(int fd);

// Tells whether a handle is a console, and its mode.
bool console_mode(HANDLE console, DWORD& mode);

// The status with which the program ends when the reader of its output has
// gone, as a POSIX shell reports death by SIGPIPE.
constexpr UINT reader_gone_status = 141;

} // namespace pcdialoge::sys
