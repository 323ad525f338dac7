// One's own program with a namespace console of its own beside the library's
// four names: the library's own names must not clash with it.
#include "console/console.h"

namespace console {
std::int16_t state = 7;
int layer_state;
char input_stream;
char output_stream;
void end_for_want_of_input() {}
std::int16_t echo_of(std::int16_t code) { return code; }
}

int main()
{
    console::end_for_want_of_input();
    std::int16_t x;
    console::cout << "Zahl: ";
    console::cin >> x;
    console::cout << "state " << console::echo_of(console::state) << ", " << x << "\n";
}
