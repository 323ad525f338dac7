// The locks of cout and cin on POSIX: recursive mutexes, taken only once the
// C library says that a second thread was started (glibc's flag, cleared by
// the thread that starts the second before that one runs), so that a program
// of one thread pays a test of one byte per statement.
#include "console/threads.h"

#include <pthread.h>
#include <sys/single_threaded.h>

namespace pcdialoge {

const char& single_thread = __libc_single_threaded;

static pthread_mutex_t output_mutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
static pthread_mutex_t input_mutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;

void lock_output() noexcept
{
    pthread_mutex_lock(&output_mutex);
}

void unlock_output() noexcept
{
    pthread_mutex_unlock(&output_mutex);
}

void lock_input()
{
    pthread_mutex_lock(&input_mutex);
}

void unlock_input()
{
    pthread_mutex_unlock(&input_mutex);
}

} // namespace pcdialoge
