// The C library's streams beside the library's cout, as a learner mixes
// them: printf (standard output, line-buffered at a terminal), std::cout
// (the same stream), std::cerr (unbuffered), and a printf without a line
// end that only the end writes out.
#include "console/console.h"

#include <cstdio>
#include <iostream>

using namespace console;

int main()
{
    cout << "Die Schicht, ";
    std::printf("printf, ");
    std::cout << "std::cout" << std::endl;
    std::cerr << "std::cerr\n";
    cout << "wieder die Schicht\nEine Taste: ";
    const int key = getche();
    std::printf("\nprintf nach der Taste %d", key);
    cout << ", die Schicht davor\n";
    return 0;
}
