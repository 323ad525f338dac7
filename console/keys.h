// Single keys: `getche` and what stands behind it.
//
// From a terminal, the bytes a key sends are turned into the codes the same
// key gives on the old PC: characters as their code page 437 code, the erase
// key as 8, cursor, editing and function keys as 0 and then their scan code.
// From anything else, each byte is one key code as it is. The echo shows
// each code as its code page 437 glyph, in UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

namespace console {

// Reads one key without waiting for Enter, echoes it, and returns its code 0-255.
// A key that has no character gives 0, and its scan code at the next call. The
// end of the input ends the program with status 1.
int getche();

namespace keys {

// ---- decoding -------------------------------------------------------------

// One key: one code, or 0 and a scan code.
struct Key {
    unsigned char codes[2];
    unsigned char count;
};

// Turns the bytes a terminal sends into keys, one byte at a time. Every byte
// belongs to exactly one key; a byte that ends a sequence without belonging to
// it is handed back to begin the next key.
class Decoder {
public:
    explicit Decoder(int erase) : erase_(erase) {}

    // Takes the next byte; true when it completes a key (see key()).
    bool feed(unsigned char byte);
    // No byte came in time; completes the key begun, if any (see key()).
    bool timeout();
    // Tells whether a key has been begun and awaits more bytes.
    bool in_key() const { return state_ != State::idle; }
    // The key completed by the last feed or timeout.
    Key key() const { return key_; }
    // Takes the byte handed back by the last feed; -1 when there is none.
    int take_handed_back();

private:
    enum class State : unsigned char { idle, escape, csi, linux_function, ss3, utf8, escape_utf8 };

    bool finish(Key key);
    bool finish_handing_back(Key key, unsigned char byte);
    bool feed_idle(unsigned char byte);
    bool feed_escape(unsigned char byte);
    bool feed_parameters(unsigned char byte);
    bool feed_utf8(unsigned char byte);
    bool finish_sequence(unsigned char final_byte);

    int erase_;
    State state_ = State::idle;
    Key key_ = {{0, 0}, 0};
    int handed_back_ = -1;
    // Control sequence: its first and last parameters and their count.
    unsigned params_[2] = {0, 0};
    unsigned param_count_ = 0;
    bool odd_ = false; // private markers or intermediates: no key we know
    // UTF-8 character: the code point so far and the bytes still to come.
    std::uint32_t code_point_ = 0;
    unsigned utf8_length_ = 0;
    unsigned utf8_missing_ = 0;
};

// The time within which a further byte makes Escape part of a sequence.
constexpr int sequence_timeout_ms = 50;

// ---- code page 437 ---------------------------------------------------------

// The Unicode character of code page 437's glyph for code (0 shows as a blank).
std::uint32_t glyph(unsigned char code);
// The code page 437 code of a character; 63 ("?") where the code page lacks it.
unsigned char from_unicode(std::uint32_t code_point);
// Writes code_point in UTF-8 into out (room for 4); returns the byte count.
std::size_t to_utf8(std::uint32_t code_point, char* out);

// ---- the echo --------------------------------------------------------------

// The bytes that echo code with the cursor at column, and the column after them.
// On a terminal, 10 moves down by an index (the output's own line-feed mapping
// would add a carriage return); in a stream it is the byte 10 itself.
struct Echo {
    char bytes[4];
    std::size_t count;
    unsigned column;
};
Echo echo_of(unsigned char code, unsigned column, bool terminal);

} // namespace keys

} // namespace console
