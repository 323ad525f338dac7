// limitboth: say whether a number is greater than 100 or not.
#include "console/console.h"

using namespace console;

int main()
{
    std::int16_t x = 0;

    cout << "\nGeben Sie eine Zahl ein: ";
    cin >> x;
    if (x > 100)
        cout << "Diese Zahl ist grösser als 100\n";
    else
        cout << "Diese Zahl ist nicht grösser als 100\n";
}
