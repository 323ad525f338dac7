// platters: name the kind of record that plays at a turntable speed.
#include "console/console.h"

using namespace console;

int main()
{
    std::int16_t speed = 0;

    cout << "\nGeben Sie 33, 45, oder 75 ein: ";
    cin >> speed;
    switch (speed) {
    case 33: cout << "LP-Album\n"; break;
    case 45: cout << "Single-Auswahl\n"; break;
    case 75: cout << "Schellackplatte\n"; break;
    }
}
