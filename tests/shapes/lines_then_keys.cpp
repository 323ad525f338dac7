// A line, a key, a line end, a key: output that ends its lines right before
// each key read, for a test with the output elsewhere than the keys' screen.
#include "console/console.h"

using namespace console;

int main()
{
    cout << "Zeile\n";
    const int first = getche();
    cout << "\n";
    const int second = getche();
    cout << "Tasten " << std::int16_t(first) << " " << std::int16_t(second) << "\n";
}
