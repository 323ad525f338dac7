// A program of the tests' own that dies as its first argument says, after it
// has read a number and written a line that cout still holds: "divide" (by
// the typed number, which is 0), "fault" (a write to an address no program
// owns), "abort", "throw" (an exception out of main), "busy" (a loop without
// end, said on standard error, until something from outside ends it).
#include "console/console.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string_view>

using namespace console;

int main(int argc, char** argv)
{
    const std::string_view how = argc > 1 ? argv[1] : "";
    std::int32_t number;
    cout << "Zahl: ";
    cin >> number;
    cout << "gelesen " << number << "\n";
    if (how == "divide")
        cout << 7 / number;
    if (how == "fault")
        *reinterpret_cast<volatile int*>(static_cast<std::uintptr_t>(argc - 2)) = 1; // null
    if (how == "abort")
        std::abort();
    if (how == "throw")
        throw std::runtime_error("kaputt");
    if (how == "busy") {
        std::fputs("rechnet\n", stderr);
        std::fflush(stderr);
        volatile unsigned long turn = 0;
        for (;;)
            turn = turn + 1;
    }
}
