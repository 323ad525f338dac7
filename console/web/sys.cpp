// Standard input and output in the browser: both are the page's terminal,
// whose keys and lines the keyboard reads (console/web/keyboard.cpp); output
// goes to the terminal as it stands.
#include "console/sys.h"

#include "console/web/page.h"

namespace pcdialoge::sys {

bool is_terminal(int fd)
{
    return fd >= 0 && fd <= 2;
}

void write_all(int, const void* buf, std::size_t n)
{
    page::write(static_cast<const char*>(buf), n);
}

void unread(int, std::size_t)
{
}

void skip(int, std::size_t)
{
}

// Standard input is the terminal, read through the keyboard alone: there is
// no other input to read.
std::size_t read(int, void*, std::size_t)
{
    return 0;
}

} // namespace pcdialoge::sys
