// The locks of cout and cin on Windows. Windows tells a thread's start only
// to the new thread itself (a TLS callback, before any of its code runs), by
// when the first thread may be within a statement of cout: so the insertions
// always call here, and here a scope begun while the process had one thread
// takes no lock but is counted, and a thread that takes the lock later waits
// until the counted scopes have ended. The first thread counts its scope,
// then reads whether a second started; the second notes its start and then
// has every processor's stores made visible (FlushProcessWriteBuffers), so
// that either the first thread sees the start or the second sees the count.
// A slim reader/writer lock needs no set-up before a static constructor
// writes; the owner's id makes it recursive.
#include "console/threads.h"

#include <atomic>
#include <windows.h>

namespace pcdialoge {

static constexpr char never = 0;
const char& single_thread = never;

namespace {

std::atomic<bool> threads_started{false};
std::atomic<DWORD> first_thread{0};

// The running thread's id, from its thread environment block (x86-64), without a call.
DWORD current_thread()
{
    DWORD id;
    asm("movl %%gs:0x48, %0" : "=r"(id));
    return id;
}

class Lock {
public:
    void lock()
    {
        if (!threads_started.load(std::memory_order_relaxed)) {
            alone_.store(alone_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
            std::atomic_signal_fence(std::memory_order_seq_cst); // counted before the start is read again
            if (!threads_started.load(std::memory_order_relaxed))
                return;
            alone_.store(alone_.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
        }
        const DWORD me = current_thread();
        if (owner_.load(std::memory_order_relaxed) == me) {
            ++depth_;
            return;
        }
        // The first thread goes on within its own counted scopes; any other
        // waits for their end, without holding the lock meanwhile.
        for (;;) {
            AcquireSRWLockExclusive(&lock_);
            if (alone_.load(std::memory_order_acquire) == 0 || me == first_thread.load(std::memory_order_relaxed))
                break;
            ReleaseSRWLockExclusive(&lock_);
            SwitchToThread();
        }
        owner_.store(me, std::memory_order_relaxed);
        depth_ = 1;
    }
    void unlock()
    {
        if (owner_.load(std::memory_order_relaxed) != current_thread()) {
            // A counted scope: its thread holds no lock (scopes end in the
            // order opposite to their beginnings).
            alone_.store(alone_.load(std::memory_order_relaxed) - 1, std::memory_order_release);
            return;
        }
        if (--depth_ != 0)
            return;
        owner_.store(0, std::memory_order_relaxed);
        ReleaseSRWLockExclusive(&lock_);
    }

private:
    SRWLOCK lock_ = SRWLOCK_INIT;
    std::atomic<DWORD> owner_{0}; // no thread has the id 0
    unsigned depth_ = 0;
    std::atomic<unsigned> alone_{0}; // scopes begun while the process had one thread
};

Lock output_lock;
Lock input_lock;

void NTAPI on_thread(PVOID, DWORD reason, PVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        first_thread.store(current_thread(), std::memory_order_relaxed);
    } else if (reason == DLL_THREAD_ATTACH && !threads_started.load(std::memory_order_relaxed)) {
        threads_started.store(true, std::memory_order_relaxed);
        FlushProcessWriteBuffers();
    }
}

} // namespace

// Called by the loader for every thread's start, the first thread's too.
extern "C" [[gnu::section(".CRT$XLP"), gnu::used]] const PIMAGE_TLS_CALLBACK pcdialoge_thread_start = on_thread;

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
