// Prompts with tabs: keys up to Enter after "ab<tab>c:", then a number after
// a prompt of nine tabs that ends near the right edge of 80 columns. A tab
// moves to the next multiple of 8, so the echo of Backspace goes back ten
// columns after the first prompt and a typed line wraps after three.
#include "console/console.h"

using namespace console;

int main()
{
    cout << "ab\tc:";
    while (getche() != 13) {
    }
    cout << "\n\t\t\t\t\t\t\t\t\tZahl:";
    std::int32_t number = 0;
    cin >> number;
    cout << "Gelesen " << number << "\n";
}
