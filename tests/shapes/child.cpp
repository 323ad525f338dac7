// A child process between two keys: it finds the terminal as the program
// found it, and the key after it is read in key mode again.
#include "console/console.h"

#include <cstdlib>

using namespace console;

int main()
{
    cout << "Taste: ";
    getche();
    cout << "\n";
    leave_key_mode();
    if (std::system("stty -g; echo Kind fertig") != 0)
        return 2;
    cout << "Taste: ";
    const int key = getche();
    cout << "\nTaste " << std::int16_t(key) << "\n";
}
