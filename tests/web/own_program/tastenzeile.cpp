// A key, then a typed line, then a key: the usual shape of one's own
// dialogue. The last key decides the status.
#include "console/console.h"

using namespace console;

int main()
{
    cout << "Weiter mit einer Taste: ";
    int first = getche();
    cout << "\nIhr Alter: ";
    std::int16_t age;
    cin >> age;
    cout << "Taste " << first << ", Alter " << age << "\nEnde mit j oder n: ";
    int last = getche();
    cout << "\nAuf Wiedersehen\n";
    exit(last == 'j' ? 0 : 5);
}
