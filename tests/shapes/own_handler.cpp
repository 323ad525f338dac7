// A program with its own handler for one signal (its number the first
// argument; "info" as the second: an SA_SIGINFO handler), reading keys until
// "q". The handler says that it ran, with the signal's number and the
// terminal's mode.
#include "console/console.h"

#include <csignal>
#include <cstdlib>
#include <termios.h>
#include <unistd.h>

using namespace console;

// With the terminal's mode as the handler finds it: "line" or "keys".
static void say(int sig)
{
    termios now = {};
    const bool line = tcgetattr(STDIN_FILENO, &now) == 0 && (now.c_lflag & ICANON);
    char text[] = "handler 00 keys\n";
    text[8] = static_cast<char>('0' + sig / 10);
    text[9] = static_cast<char>('0' + sig % 10);
    if (line)
        text[11] = 'l', text[12] = 'i', text[13] = 'n', text[14] = 'e';
    if (write(STDERR_FILENO, text, sizeof text - 1) < 0)
        _exit(3);
}

static void plain(int sig)
{
    say(sig);
}

static void with_info(int sig, siginfo_t* info, void*)
{
    say(info->si_signo == sig ? sig : 0);
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    struct sigaction action = {};
    sigemptyset(&action.sa_mask);
    if (argc > 2) {
        action.sa_sigaction = with_info;
        action.sa_flags = SA_SIGINFO;
    } else {
        action.sa_handler = plain;
    }
    sigaction(std::atoi(argv[1]), &action, nullptr);
    int key = 0;
    do {
        cout << "Taste: ";
        key = getche();
        cout << "\nTaste " << std::int16_t(key) << "\n";
    } while (key != 'q');
}
