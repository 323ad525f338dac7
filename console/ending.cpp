// The layer's ends: the one that return from main and exit both reach, what
// an end the program cannot finish owes, and what cout holds, which each of
// them writes out.
#include "console/ending.h"

#include "console/input_stream.h"
#include "console/keyboard.h"
#include "console/output_stream.h"
#include "console/terminal.h"

namespace pcdialoge {

// What cout holds lives here, with the end that writes it out: a program that
// only writes, through the inline insertions alone, links the end with it.
static char cout_bytes[OutputBuffer::capacity];
OutputBuffer output_buffer{cout_bytes, 0, 0};

void settle_abrupt_end()
{
    output_stream.write_out_at_signal();
    input_stream.hand_back_at_signal();
}

void take_up_after_handler()
{
    input_stream.take_back();
}

// The layer's one end, in the order the end needs: what cout holds goes out
// (and whatever is written later, at once), what remains of a key begun is
// read and dropped while key mode is still on, the rest of a file is handed
// back, and the terminal gets its settings last.
static void end_of_layer()
{
    output_stream.write_at_once();
    keyboard::drain();
    input_stream.hand_back();
    terminal::finish();
}

// Return from main and exit both end here, whatever the program did, and
// wherever the C++ run time puts this among the program's own static
// destructors and atexit handlers: output written after it still goes out.
static struct AtTheEnd {
    ~AtTheEnd() { end_of_layer(); }
} at_the_end;

} // namespace pcdialoge
