// shades: a counting pass that shows nothing, then one key.
#include "console/console.h"

using namespace console;

int main()
{
    constexpr unsigned char WHITE = 219; // full block
    constexpr unsigned char GRAY = 176;  // light shade
    std::int16_t cout = 0;
    std::int16_t j = 0;
    [[maybe_unused]] unsigned char ch = WHITE;

    // The pass only sets ch, and the local cout hides the stream: it writes nothing, as it should.
    for (cout = 0; cout < 1999; ++cout) {
        ch = WHITE;
        for (j = 2; j < cout; ++j) {
            if (cout == 0) {
                ch = GRAY;
                break;
            }
        }
    }
    getche();
}
