// A fake system in the place of the real one for a test's time, on every
// platform: its calls in the seam's table, and the layer started afresh
// before and after, as at the start of a program. Included after the
// platform's seam (its sys.h).
#pragma once

#include "console/fresh_start.h"

namespace fake {

// Installs the fake current points at and the table calls of its calls.
template <class Fake, Fake*& current, const auto& calls>
class InstalledFake {
public:
    explicit InstalledFake(Fake& fake) : saved_(pcdialoge::sys::calls)
    {
        current = &fake;
        pcdialoge::sys::calls = calls;
        pcdialoge::fresh_start();
    }
    ~InstalledFake()
    {
        pcdialoge::fresh_start();
        pcdialoge::sys::calls = saved_;
        current = nullptr;
    }
    InstalledFake(const InstalledFake&) = delete;
    InstalledFake& operator=(const InstalledFake&) = delete;

private:
    pcdialoge::sys::Calls saved_;
};

} // namespace fake
