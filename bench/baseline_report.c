/* The least a C program can do to answer a key that follows a terminal's
 * report: raw mode, the bytes read in buffers until the key x, which is
 * written back. The yardstick for a key after a long report. */
#include <string.h>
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
    unsigned char bytes[4096];
    ssize_t got;
    while ((got = read(0, bytes, sizeof bytes)) > 0) {
        if (memchr(bytes, '\r', (size_t)got) != NULL)
            break;
        if (memchr(bytes, 'x', (size_t)got) != NULL && write(1, "x", 1) < 0)
            break;
    }
    tcsetattr(0, TCSANOW, &own);
    return 0;
}
