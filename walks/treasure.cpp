// treasure: steer a position over the grid until it reaches the hidden square.
#include "console/console.h"

using namespace console;

int main()
{
    std::int16_t x = 10;
    std::int16_t y = 10;
    std::int8_t dir = 'a';

    while (dir != 13) {
        cout << "\nIhre Position ist " << x << ", " << y;
        cout << "\nDrücken Sie eine Richtungstaste (n, s, o, w): ";
        dir = static_cast<std::int8_t>(getche());
        switch (dir) {
        case 'n': --y; break;
        case 's': ++y; break;
        case 'o': ++x; break;
        case 'w': --x; break;
        }
        if (x == 7 && y == 11) {
            cout << "\nSie haben den Schatz gefunden";
            exit(0);
        }
    }
}
