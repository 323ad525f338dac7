// A program of one's own that dies the ways learners' programs die, after it
// has read a number and written a line that cout still holds. Its first
// argument says how: "divide" (the division by a typed 0 of a program that
// divides turn after turn), "throw" (an exception out of main), "abort",
// "fault" (a write to an address no program owns), "wait" (for a signal from
// outside, said on standard error once it waits), "own_exit" (the same, with
// a handler of its own for SIGTERM that ends at once with _exit), "own_return"
// (a handler of its own for SIGUSR1 that returns, then a second number read).
#include "console/console.h"

#include <csignal>
#include <stdexcept>
#include <string_view>
#include <unistd.h>

using namespace console;

static void say_waiting()
{
    if (write(STDERR_FILENO, "wartet\n", 7) != 7)
        _exit(3);
}

static void end_at_once(int)
{
    _exit(7);
}

static volatile std::sig_atomic_t handled = 0;

static void note(int)
{
    handled = 1;
}

static void divide()
{
    std::int32_t dividend, divisor;
    char again;
    do {
        cout << "Dividend: ";
        cin >> dividend;
        cout << "Divisor: ";
        cin >> divisor;
        cout << dividend << " / " << divisor << " = " << dividend / divisor << "\n";
        cout << "Noch einmal (j/n)? ";
        cin >> again;
    } while (again == 'j');
}

int main(int argc, char** argv)
{
    const std::string_view how = argc > 1 ? argv[1] : "";
    if (how == "divide")
        return divide(), 0;
    if (how == "own_exit")
        std::signal(SIGTERM, end_at_once);
    if (how == "own_return")
        std::signal(SIGUSR1, note);
    std::int16_t number;
    cout << "Zahl: ";
    cin >> number;
    cout << "gelesen " << number << "\n";
    if (how == "throw")
        throw std::runtime_error("kaputt");
    if (how == "abort")
        std::abort();
    if (how == "fault")
        *reinterpret_cast<volatile int*>(static_cast<std::uintptr_t>(argc) * 8) = 1;
    if (how == "wait" || how == "own_exit") {
        say_waiting();
        for (;;)
            pause();
    }
    if (how == "own_return") {
        std::raise(SIGUSR1);
        cin >> number;
        cout << "dann " << number << (handled ? " nach dem Handler\n" : "\n");
    }
}
