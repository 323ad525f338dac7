/* quotient as a minimal C loop over ReadFile and WriteFile: the Windows
 * build's throughput floor. */
#include <windows.h>

static HANDLE input, output;

static long raw_read(void* bytes, size_t most)
{
    DWORD n = 0;
    return ReadFile(input, bytes, (DWORD)most, &n, NULL) ? (long)n : -1;
}

static long raw_write(const void* bytes, size_t n)
{
    DWORD done = 0;
    return WriteFile(output, bytes, (DWORD)n, &done, NULL) ? (long)done : -1;
}

#include "../quotient_loop.h"

int main(void)
{
    input = GetStdHandle(STD_INPUT_HANDLE);
    output = GetStdHandle(STD_OUTPUT_HANDLE);
    return quotient_turns();
}
