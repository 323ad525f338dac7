// A program that reads past the end of its own array in key mode, on its
// first key: a fault that a sanitizer finds without a signal.
#include "console/console.h"

using namespace console;

int main()
{
    int* const numbers = new int[4]{1, 2, 3, 4};
    cout << "Taste: ";
    const int key = getche();
    cout << "\n" << std::int16_t(numbers[key == 'x' ? 4 : 0]) << "\n";
    delete[] numbers;
}
