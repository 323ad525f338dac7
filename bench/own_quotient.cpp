// quotient as one's own program: written with the types of everyday C++
// (int, char) and built as its user would, against the installed library,
// with -O2 and without link-time optimisation. It gives quotient's bytes.
#include "console/console.h"

using namespace console;

int main()
{
    int dividend = 0;
    int divisor = 0;
    char answer = 'j';
    do {
        cout << "Geben Sie den Dividend ein: ";
        cin >> dividend;
        cout << "Geben Sie den Divisor ein: ";
        cin >> divisor;
        if (divisor == 0) {
            cout << "Divisor nicht zulässig!\n";
        } else {
            cout << "Der Quotient ist " << dividend / divisor << " , Der Rest ist " << dividend % divisor
                 << "\nNoch einmal? (j/n): ";
            cin >> answer;
        }
    } while (answer != 'n');
}
