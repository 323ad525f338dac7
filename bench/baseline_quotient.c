/* quotient as a minimal C loop over read(2) and write(2). */
#include <unistd.h>

static long raw_read(void* bytes, size_t most)
{
    return (long)read(0, bytes, most);
}

static long raw_write(const void* bytes, size_t n)
{
    return (long)write(1, bytes, n);
}

#include "quotient_loop.h"

int main(void)
{
    return quotient_turns();
}
