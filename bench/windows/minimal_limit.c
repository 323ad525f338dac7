/* The least a Win32 C program can do for one run of limit: the prompt, one
 * read, the number, the report. The yardstick for start-up and size. */
#include <stdlib.h>
#include <windows.h>

int main(void)
{
    static const char prompt[] = "Geben Sie eine Zahl ein: ";
    static const char report[] = "Diese Zahl ist gr\xc3\xb6sser als 100\r\n";
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    char line[4096];
    DWORD n = 0;
    if (!WriteFile(output, prompt, sizeof prompt - 1, &n, NULL))
        return 1;
    if (!ReadFile(input, line, sizeof line - 1, &n, NULL) || n == 0)
        return 1;
    line[n] = 0;
    short x = (short)strtol(line, NULL, 0);
    if (x > 100 && !WriteFile(output, report, sizeof report - 1, &n, NULL))
        return 1;
    return 0;
}
