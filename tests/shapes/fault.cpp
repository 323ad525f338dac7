// A program that faults in key mode, on its first key: a write to an
// address that no program owns.
#include "console/console.h"

#include <cstdint>

using namespace console;

int main()
{
    cout << "Taste: ";
    getche();
    volatile std::uintptr_t nowhere = 16;
    *reinterpret_cast<volatile int*>(nowhere) = 1;
}
