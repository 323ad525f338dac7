// Two threads at cout and cin at once, as a learner's program has them.
//   stress write N: two threads write N lines each, "a<i> ..." and "b<i> ...",
//     every line one statement of several insertions; then a statement that
//     calls a function writing to cout itself.
//   stress read N: two threads read N numbers each from standard input and
//     write each as "a<n>" or "b<n>", then the sum of all.
//   stress: a line, then two threads write three lines each.
#include "console/console.h"

#include <cstdlib>
#include <thread>

using namespace console;

static void write_lines(const char* tag, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i)
        cout << tag << i << ' ' << "ist eine Zeile" << ", ganz: " << i << '\n';
}

static std::int32_t noted(std::int32_t value)
{
    cout << "(innen " << value << ") ";
    return value;
}

static std::int32_t sums[2];

static void read_numbers(int which, std::int32_t count)
{
    const char* const tag = which == 0 ? "a" : "b";
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t number = 0;
        cin >> number;
        sums[which] += number;
        cout << tag << number << '\n';
    }
}

int main(int argc, char** argv)
{
    const std::string_view mode = argc > 2 ? argv[1] : "";
    const std::int32_t count = argc > 2 ? std::atoi(argv[2]) : 0;
    if (mode == "write") {
        std::thread other(write_lines, "b", count);
        write_lines("a", count);
        other.join();
        cout << "Ende " << noted(7) << endl;
    } else if (mode == "read") {
        std::thread other(read_numbers, 1, count);
        read_numbers(0, count);
        other.join();
        cout << "Summe " << sums[0] + sums[1] << endl;
    } else {
        // With no arguments (on a web page): a few lines, the first written
        // out before the second thread is started.
        cout << "Zwei Threads:" << endl;
        std::thread other(write_lines, "b", 3);
        write_lines("a", 3);
        other.join();
        cout << "Ende" << endl;
    }
    return 0;
}
