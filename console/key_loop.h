// The one loop that turns a terminal's bytes into keys, over whatever source
// a platform reads its bytes from.
#pragma once

#include "console/key_sequences.h"
#include "console/pc_keys.h"

namespace pcdialoge {

// What a byte source gives instead of a byte: no byte came in time ...
constexpr int no_byte_in_time = -1;
// ... or the input has ended.
constexpr int end_of_input = -2;
// The timeout of a wait without end.
constexpr int no_timeout = -1;

// Waits at most timeout_ms (no_timeout: without end) for the next byte.
using ByteSource = int (*)(int timeout_ms);

// The next key that the bytes of read_byte give. Within a key begun, a pause
// of the decoder's patience decides (Escape alone, or a sequence cut short),
// and so does the end of the input; an end between keys ends the program
// with status 1.
pc_keys::Key read_key_from(KeySequences& keys, ByteSource read_byte);

} // namespace pcdialoge
