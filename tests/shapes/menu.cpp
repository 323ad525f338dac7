// A menu key, then a typed number, then a key: the most common shape of a
// program of one's own.
#include "console/console.h"

using namespace console;

int main()
{
    cout << "Wahl: ";
    const int choice = getche();
    cout << "\nZahl: ";
    std::int16_t number = 0;
    cin >> number;
    cout << "Gelesen " << std::int16_t(choice) << " und " << number << "\nTaste: ";
    const int key = getche();
    cout << "\nTaste " << std::int16_t(key) << "\n";
}
