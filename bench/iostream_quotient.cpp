// quotient ported plainly to the standard streams: what the console layer
// is measured against.
#include <cstdint>
#include <iostream>

// Alternates prompts on cout with reads from cin, leaving with status 1 at the first read that
// fails and with 0 once the answer is n.
int main()
{
    std::int32_t dividend = 0;
    std::int32_t divisor = 0;
    // A zero divisor asks for no answer, so this value, or the last answer, keeps the loop going.
    char ch = 'j';
    do {
        std::cout << "Geben Sie den Dividend ein: ";
        if (!(std::cin >> dividend))
            return 1;
        std::cout << "Geben Sie den Divisor ein: ";
        if (!(std::cin >> divisor))
            return 1;
        if (divisor == 0) {
            std::cout << "Divisor nicht zul\xc3\xa4ssig!\r\n";
        } else {
            std::cout << "Der Quotient ist " << (divisor == -1 ? -dividend : dividend / divisor)
                      << " , Der Rest ist " << (divisor == -1 ? 0 : dividend % divisor);
            std::cout << "\r\nNoch einmal? (j/n): ";
            if (!(std::cin >> ch))
                return 1;
        }
    } while (ch != 'n');
}
