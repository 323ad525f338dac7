// quotient: divide with remainder, turn after turn, until the answer is "n".
#include "console/console.h"

using namespace console;

int main()
{
    std::int32_t dividend = 0;
    std::int32_t divisor = 0;
    std::int8_t ch = 'j';

    do {
        cout << "Geben Sie den Dividend ein: ";
        cin >> dividend;
        cout << "Geben Sie den Divisor ein: ";
        cin >> divisor;
        if (divisor == 0) {
            cout << "Divisor nicht zulässig!\n";
        } else {
            // Dividing by -1 is negating, done in unsigned arithmetic so that
            // -2147483648 / -1 wraps to -2147483648 instead of trapping.
            cout << "Der Quotient ist "
                 << (divisor == -1 ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(dividend))
                                   : dividend / divisor)
                 << " , Der Rest ist " << (divisor == -1 ? 0 : dividend % divisor);
            cout << "\nNoch einmal? (j/n): ";
            cin >> ch;
        }
    } while (ch != 'n');
}
