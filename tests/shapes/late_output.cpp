// Output written after main: by an atexit handler and by a static destructor.
#include "console/console.h"

#include <cstdlib>

using namespace console;

static struct Goodbye {
    ~Goodbye() { cout << "aus dem Destruktor\n"; }
} goodbye;

static void at_exit()
{
    cout << "aus atexit\n";
}

int main()
{
    std::atexit(at_exit);
    cout << "aus main\n";
}
