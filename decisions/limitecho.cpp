// limitecho: report a number greater than 100, and say which it was.
#include "console/console.h"

using namespace console;

int main()
{
    std::int16_t x = 0;

    cout << "Geben Sie ein Zahl ein: ";
    cin >> x;
    if (x > 100)
        cout << "Die Zahl " << x << " ist grösser als 100\n";
}
