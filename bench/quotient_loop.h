/* quotient as a minimal C loop: one input and one output buffer, output
 * written out when a read is due; the yardstick for throughput. Whoever
 * includes it gives the platform's raw calls first:
 *   static long raw_read(void* bytes, size_t most);  (bytes read, 0 at the end, < 0 on failure)
 *   static long raw_write(const void* bytes, size_t n);  (bytes written, <= 0 on failure) */
#include <stddef.h>
#include <stdint.h>
#include <string.h>

/* Plays the quotient dialogue over its own buffers: quotient_turns queues prompts and results
   through put and put_long, and takes numbers through read_long. Input passes byte by byte through
   peek, which flushes pending output before it refills, so a prompt is out before the program
   waits for its answer. The buffers and their positions are static and shared by all the
   functions. */
static unsigned char in[1 << 16];
static size_t in_pos, in_end;
static char out[1 << 16];
static size_t out_used;

static void flush_out(void)
{
    size_t done = 0;
    while (done < out_used) {
        long n = raw_write(out + done, out_used - done);
        if (n <= 0)
            break;
        done += (size_t)n;
    }
    out_used = 0;
}

/* Gives the next byte as 0 to 255 without consuming it, or -1 at the end or on failure; callers
   advance in_pos themselves. */
static int peek(void)
{
    if (in_pos == in_end) {
        flush_out();
        long n = raw_read(in, sizeof in);
        if (n <= 0)
            return -1;
        in_pos = 0;
        in_end = (size_t)n;
    }
    return in[in_pos];
}

/* A piece must fit the whole buffer, since it is copied after a flush without a further check. */
static void put(const char* s, size_t n)
{
    if (sizeof out - out_used < n)
        flush_out();
    memcpy(out + out_used, s, n);
    out_used += n;
}

#define PUT(text) put(text, sizeof text - 1)

static void put_long(int32_t v)
{
    char digits[12];
    char* p = digits + sizeof digits;
    /* Unsigned negation is defined for INT32_MIN too: -2147483648 becomes 2147483648, and with its
       sign fills 11 of the 12 bytes. */
    uint32_t m = v < 0 ? 0u - (uint32_t)v : (uint32_t)v;
    do {
        *--p = (char)('0' + m % 10);
        m /= 10;
    } while (m);
    if (v < 0)
        *--p = '-';
    put(p, (size_t)(digits + sizeof digits - p));
}

static int skip_space(void)
{
    int c;
    while ((c = peek()) == ' ' || (c >= '\t' && c <= '\r'))
        in_pos++;
    return c;
}

static int read_long(int32_t* v)
{
    int c = skip_space();
    int neg = c == '-';
    if (c == '-' || c == '+') {
        in_pos++;
        c = peek();
    }
    unsigned base = 10;
    int any = 0;
    if (c == '0') {
        in_pos++;
        any = 1;
        base = 8;
        c = peek();
        if (c == 'x' || c == 'X') {
            in_pos++;
            /* A digit must follow the x: 0x1F gives 31 and 0x alone fails, while a plain 0 counts
               as a number. */
            any = 0;
            base = 16;
        }
    }
    uint32_t value = 0;
    for (;;) {
        c = peek();
        unsigned d = c >= '0' && c <= '9' ? (unsigned)(c - '0')
                   : c >= 'a' && c <= 'f' ? (unsigned)(c - 'a' + 10)
                   : c >= 'A' && c <= 'F' ? (unsigned)(c - 'A' + 10) : 99;
        if (c < 0 || d >= base)
            break;
        value = value * base + d;
        any = 1;
        in_pos++;
    }
    if (!any)
        return 0;
    *v = (int32_t)(neg ? 0u - value : value);
    return 1;
}

static int quotient_turns(void)
{
    int32_t dividend = 0, divisor = 0;
    int ch = 'j';
    do {
        PUT("Geben Sie den Dividend ein: ");
        if (!read_long(&dividend))
            break;
        PUT("Geben Sie den Divisor ein: ");
        if (!read_long(&divisor))
            break;
        if (divisor == 0) {
            PUT("Divisor nicht zul\xc3\xa4ssig!\r\n");
        } else {
            PUT("Der Quotient ist ");
            /* INT32_MIN / -1 would overflow, so a divisor of -1 takes a wrapping negation and
               remainder 0. */
            put_long(divisor == -1 ? (int32_t)(0u - (uint32_t)dividend) : dividend / divisor);
            PUT(" , Der Rest ist ");
            put_long(divisor == -1 ? 0 : dividend % divisor);
            PUT("\r\nNoch einmal? (j/n): ");
            ch = skip_space();
            if (ch < 0)
                break;
            in_pos++;
        }
    } while (ch != 'n');
    flush_out();
    return ch == 'n' ? 0 : 1;
}
