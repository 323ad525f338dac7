// The locks that keep cout and cin whole among threads: cout's is taken by a
// statement of insertions (console.h) and by the layer's own uses of the
// output stream; cin's by each extraction and key, so that two readers take
// turns. Each is taken again by the thread that holds it, and neither is
// taken while the process has one thread. Each platform implements them in
// its threads.cpp.
#pragma once

#include "console/inline_streams.h"

namespace pcdialoge {

void lock_input();
void unlock_input();

// Holds one of the two locks for a scope, once a second thread may run.
template <void (*lock)(), void (*unlock)()> class ScopeHeld {
public:
    ScopeHeld() : locked_(single_thread == 0)
    {
        if (locked_)
            lock();
    }
    ~ScopeHeld()
    {
        if (locked_)
            unlock();
    }
    ScopeHeld(const ScopeHeld&) = delete;
    ScopeHeld& operator=(const ScopeHeld&) = delete;

private:
    bool locked_;
};

using OutputHeld = ScopeHeld<lock_output, unlock_output>;
using InputHeld = ScopeHeld<lock_input, unlock_input>;

} // namespace pcdialoge
