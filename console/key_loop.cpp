#include "console/key_loop.h"

#include "console/want_of_input.h"

namespace pcdialoge {

pc_keys::Key read_key_from(KeySequences& keys, ByteSource read_byte)
{
    pc_keys::Key key = {};
    while (!keys.take(key)) {
        const int byte = read_byte(keys.in_key() ? keys.patience_ms() : no_timeout);
        if (byte >= 0)
            keys.feed(static_cast<unsigned char>(byte));
        else if (byte == no_byte_in_time || keys.in_key())
            keys.pause(); // the end completes the key begun, as a pause would
        else
            end_for_want_of_input();
    }
    return key;
}

} // namespace pcdialoge
