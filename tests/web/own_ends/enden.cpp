// The ends of a program, chosen by a key: a fault (abort, an exception that
// nothing catches, of the library's or a text, an access far out of bounds, a division by a typed 0), or
// exit with a status beyond 255, or a return of -1, or of 0 after an
// exception caught; an atexit handler and a static destructor say whether
// they ran.
#include "console/console.h"

#include <cstdlib>
#include <stdexcept>

using namespace console;

struct Farewell {
    ~Farewell() { cout << "Der Destruktor\n"; }
} farewell;

static void at_exit()
{
    cout << "Die atexit-Funktion\n";
}

static std::int32_t row[10];

int main()
{
    std::atexit(at_exit);
    cout << "Wie enden (a, e, t, f, s, d, x, r)? ";
    const int how = getche();
    cout << "\nNach der Taste ";
    if (how == 'a')
        std::abort();
    if (how == 'e')
        throw std::runtime_error("nicht gefangen");
    if (how == 't')
        throw "ein Text";
    if (how == 'f') {
        try {
            throw std::runtime_error("durch null geteilt");
        } catch (const std::exception& error) {
            cout << "Fehler gefangen: " << error.what() << "\n";
        }
        cout << "Es geht weiter\n";
        return 0;
    }
    if (how == 's') {
        row[how % 10] = how;
        volatile std::int32_t far = 500000000;
        cout << "Weit hinten steht " << row[far] << "\n";
    }
    if (how == 'd') {
        std::int32_t dividend, divisor;
        cout << "Dividend: ";
        cin >> dividend;
        cout << "Divisor: ";
        cin >> divisor;
        cout << "Der Quotient ist ";
        cout << dividend / divisor << "\n";
    }
    if (how == 'x')
        exit(300);
    return -1;
}
