// The locks of cout and cin on Windows, always taken: Windows tells a new
// thread's start only to the new thread itself (a TLS callback), after the
// thread that started it may already be writing, so no flag could say in
// time that the process has a second thread. A slim reader/writer lock needs
// no set-up before a static constructor writes; the owner's id makes it
// recursive.
#include "console/threads.h"

#include <atomic>
#include <windows.h>

namespace pcdialoge {

static constexpr char never = 0;
const char& single_thread = never;

namespace {

class RecursiveLock {
public:
    void lock()
    {
        const DWORD me = GetCurrentThreadId();
        if (owner_.load(std::memory_order_relaxed) == me) {
            ++depth_;
            return;
        }
        AcquireSRWLockExclusive(&lock_);
        owner_.store(me, std::memory_order_relaxed);
        depth_ = 1;
    }
    void unlock()
    {
        if (--depth_ != 0)
            return;
        owner_.store(0, std::memory_order_relaxed);
        ReleaseSRWLockExclusive(&lock_);
    }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
    std::atomic<DWORD> owner_{0}; // no thread has the id 0
    unsigned depth_ = 0;
};

RecursiveLock output_lock;
RecursiveLock input_lock;

} // namespace

void lock_output() noexcept
{
    output_lock.lock();
}

void unlock_output() noexcept
{
    output_lock.unlock();
}

void lock_input()
{
    input_lock.lock();
}

void unlock_input()
{
    input_lock.unlock();
}

} // namespace pcdialoge
