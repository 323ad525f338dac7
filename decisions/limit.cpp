// limit: report a number greater than 100.
#include "console/console.h"

using namespace console;

int main()
{
    std::int16_t x = 0;

    cout << "Geben Sie eine Zahl ein: ";
    cin >> x;
    if (x > 100)
        cout << "Diese Zahl ist grösser als 100\n";
}
