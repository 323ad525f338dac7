// A program that ends as its key says: `e` by exit(42), any other key by
// returning 9 from main.
#include "console/console.h"

using namespace console;

int main()
{
    cout << "Wie soll es enden? ";
    if (getche() == 'e')
        exit(42);
    return 9;
}
