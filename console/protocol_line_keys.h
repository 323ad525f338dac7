// The keys of the keyboard protocol that kitty defined (`CSI code ; modifiers
// u`), as a terminal's line mode would have had them: the bytes the same key
// sends in the older forms, which the terminal sends once the protocol is
// popped. Keys typed ahead before a line the layer edits itself come in the
// protocol's forms; turned back into the older ones, a line typed fast reads
// what the same keys typed slowly read.
#pragma once

#include <cstddef>

namespace pcdialoge::protocol_line_keys {

// A key in the older forms: Escape first where Alt was held (Escape is text
// in the line mode), then either one key (a character or a control byte,
// which the line mode's editing and signal keys act on) or a sequence (a
// cursor key's, which the line mode takes as text); nothing for a key that
// sends nothing there (a modifier or lock key alone, a release, F13 and on).
struct LineKey {
    bool escape_first = false;
    bool sequence = false;
    unsigned char size = 0;
    char bytes[12] = {};
};

// The key of the sequence `bytes` (ESC [ ... u, whole), Backspace given as
// `erase` (the line mode's erase key); false when the bytes are no key event
// of the protocol.
bool line_key_of(const char* bytes, std::size_t n, unsigned char erase, LineKey& key);

} // namespace pcdialoge::protocol_line_keys
