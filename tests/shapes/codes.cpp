// Every key's codes, one line each, until q: the keys as a program sees them.
#include "console/console.h"

using namespace console;

int main()
{
    cout << "Tasten:\n";
    for (int code = 0; code != 'q';) {
        code = getche();
        cout << " " << std::int16_t(code) << "\n";
    }
}
