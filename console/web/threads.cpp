// The locks of cout and cin on the page: its program is built without
// threads (Asyncify waits for the page on the one thread there is; a
// std::thread cannot start and throws), so the process always has one
// thread and the locks are never taken. They are here for the link only.
#include "console/threads.h"

namespace pcdialoge {

static constexpr char always = 1;
const char& single_thread = always;

void lock_output() noexcept {}
void unlock_output() noexcept {}
void lock_input() {}
void unlock_input() {}

} // namespace pcdialoge
