// The page's terminal has no modes: keys go to the key decoder when getche
// reads, typed lines to the line discipline when cin does, so there is no
// key mode to enter and no setting to put back.
#include "console/terminal.h"

#include "console/web/page.h"
#include "console/web/state.h"

namespace pcdialoge {

State state = {.line = LineDiscipline(page::write, page::columns)};

namespace terminal {

bool enter_key_mode()
{
    return true;
}

void enter_line_mode()
{
}

void wait_for_key(bool)
{
}

void restore()
{
}

void finish()
{
}

} // namespace terminal

} // namespace pcdialoge
