// The layer's own handle on `cout` and `cin`: what getche, the end of the
// program and the layer's tests need beyond what a program inserts and extracts.
#pragma once

#include "console/input.h"
#include "console/output.h"

#include <cstddef>
#include <cstdint>

namespace console {

struct StreamAccess {
    // Writes out all that the stream holds.
    static void flush(Output& out) { out.flush(); }
    // Writes bytes untranslated, after all that was written before.
    static void put_bytes(Output& out, const char* bytes, std::size_t n) { out.put_bytes(bytes, n); }
    // Tells whether the stream ends at a terminal.
    static bool to_terminal(Output& out) { return out.to_terminal(); }
    // The cursor's column as far as the stream's bytes tell.
    static unsigned column(const Output& out) { return out.column(); }
    // Notes where the cursor stands now, after bytes the stream did not see.
    static void set_column(Output& out, unsigned column) { out.set_column(column); }

    // Reads a number; false when there is none, the byte that is no digit left unread.
    static bool read_number(Input& in, std::uint32_t& value) { return in.read_number(value); }
    // Reads the next byte that is no white space; false at the end of input.
    static bool read_character(Input& in, unsigned char& c) { return in.read_character(c); }
    // Reads one byte; -1 at the end of input.
    static int get_byte(Input& in) { return in.get_byte(); }

    // Both streams as at the start of the program, what they held dropped (for tests).
    static void reset(Output& out) { out.reset(); }
    static void reset(Input& in) { in.reset(); }
};

} // namespace console
