// dragons: steer a position over the grid; outside columns 5 to 15 lie dragons.
#include "console/console.h"

using namespace console;

int main()
{
    std::int16_t x = 10;
    std::int16_t y = 10;
    std::int8_t dir = 'a';

    while (dir != 13) {
        cout << "\n\nIhre Position ist " << x << ", " << y;
        if (x < 5 || x > 15)
            cout << "\nVorsicht: Hier lauern Drachen";
        cout << "\nDrücken Sie eine Richtungstaste (n, s, o, w): ";
        dir = static_cast<std::int8_t>(getche());
        switch (dir) {
        case 'n': --y; break;
        case 's': ++y; break;
        case 'o': ++x; break;
        case 'w': --x; break;
        }
    }
}
