/* The least a C program can do for a key of a walk at a terminal: raw mode,
 * one byte read, the same byte written back. The yardstick for key echo. */
#include <termios.h>
#include <unistd.h>

int main(void)
{
    struct termios own, raw;
    if (tcgetattr(0, &own) != 0)
        return 1;
    raw = own;
    cfmakeraw(&raw);
    raw.c_oflag = own.c_oflag;
    tcsetattr(0, TCSANOW, &raw);
    static const char prompt[] = "(n, s, o, w): ";
    if (write(1, prompt, sizeof prompt - 1) < 0)
        return 1;
    unsigned char key = 0;
    while (read(0, &key, 1) == 1 && key != '\r') {
        if (write(1, &key, 1) < 0 || write(1, prompt, sizeof prompt - 1) < 0)
            break;
    }
    tcsetattr(0, TCSANOW, &own);
    return 0;
}
