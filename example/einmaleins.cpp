// A row of the times table, as often as the user wants one.
#include "console/console.h"

using namespace console;

int main()
{
    std::int16_t row;
    std::int8_t answer;
    do {
        cout << "Welche Reihe des Einmaleins? ";
        cin >> row;
        for (std::int16_t i = 1; i <= 10; ++i)
            cout << i << " mal " << row << " ist " << i * row << "\n";
        cout << "Möchten Sie noch eine Reihe (j/n)? ";
        cin >> answer;
    } while (answer != 'n');
    cout << "Auf Wiedersehen\n";
}
