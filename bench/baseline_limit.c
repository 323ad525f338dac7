/* The least a C program can do for one run of limit: the prompt, one read,
 * the number, the report. The yardstick for start-up cost. */
#include <stdlib.h>
#include <unistd.h>

int main(void)
{
    static const char prompt[] = "Geben Sie eine Zahl ein: ";
    static const char report[] = "Diese Zahl ist gr\xc3\xb6sser als 100\r\n";
    char line[4096];
    if (write(1, prompt, sizeof prompt - 1) < 0)
        return 1;
    ssize_t n = read(0, line, sizeof line - 1);
    if (n <= 0)
        return 1;
    line[n] = 0;
    short x = (short)strtol(line, NULL, 0);
    if (x > 100 && write(1, report, sizeof report - 1) < 0)
        return 1;
    return 0;
}
