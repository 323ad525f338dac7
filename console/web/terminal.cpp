// Key mode in the browser: the bytes typed go to the key decoder instead of
// the line discipline. The page's terminal has no settings to put back.
#include "console/terminal.h"

#include "console/layer_state.h"
#include "console/web/page.h"
#include "console/web/state.h"

namespace console {

static void echo_typed(const char* bytes, std::size_t n)
{
    page::write(bytes, n);
}

State state = {.line = LineDiscipline(echo_typed)};

void reset_state()
{
    state = State{.line = LineDiscipline(echo_typed)};
    reset_layer_state();
}

namespace terminal {

bool enter_key_mode()
{
    state.key_mode = !state.over;
    return true;
}

void restore()
{
    state.over = true;
    state.key_mode = false;
}

void finish(int)
{
    restore();
}

} // namespace terminal

} // namespace console
