/*
 * Reads single keys for getche and gives them back as PC key codes, echoing each code as it is
 * returned. From a terminal, bytes go one at a time through a Decoder, a state machine that ends a
 * key on its last byte, on a byte that cannot belong to it, or on a pause; from elsewhere each
 * byte is taken through cin as it is. Two file-level variables carry leftovers from one call to
 * the next: a scan code not yet returned and a byte not yet decoded. The echo goes through the
 * code page table and shares cout's column, so output and echo agree on where the cursor stands.
 */
#include "console/keys.h"

#include "console/input.h"
#include "console/output.h"
#include "console/sys.h"
#include "console/terminal.h"

#include <unistd.h>

namespace console {

namespace keys {

// ---- code page 437 ---------------------------------------------------------

static constexpr std::uint16_t cp437[256] = {
    0x0020, 0x263a, 0x263b, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, // 00
    0x25d8, 0x25cb, 0x25d9, 0x2642, 0x2640, 0x266a, 0x266b, 0x263c,
    0x25ba, 0x25c4, 0x2195, 0x203c, 0x00b6, 0x00a7, 0x25ac, 0x21a8, // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221f, 0x2194, 0x25b2, 0x25bc,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, // 20
    0x0028, 0x0029, 0x002a, 0x002b, 0x002c, 0x002d, 0x002e, 0x002f,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, // 30
    0x0038, 0x0039, 0x003a, 0x003b, 0x003c, 0x003d, 0x003e, 0x003f,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, // 40
    0x0048, 0x0049, 0x004a, 0x004b, 0x004c, 0x004d, 0x004e, 0x004f,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, // 50
    0x0058, 0x0059, 0x005a, 0x005b, 0x005c, 0x005d, 0x005e, 0x005f,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, // 60
    0x0068, 0x0069, 0x006a, 0x006b, 0x006c, 0x006d, 0x006e, 0x006f,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, // 70
    0x0078, 0x0079, 0x007a, 0x007b, 0x007c, 0x007d, 0x007e, 0x2302,
    0x00c7, 0x00fc, 0x00e9, 0x00e2, 0x00e4, 0x00e0, 0x00e5, 0x00e7, // 80
    0x00ea, 0x00eb, 0x00e8, 0x00ef, 0x00ee, 0x00ec, 0x00c4, 0x00c5,
    0x00c9, 0x00e6, 0x00c6, 0x00f4, 0x00f6, 0x00f2, 0x00fb, 0x00f9, // 90
    0x00ff, 0x00d6, 0x00dc, 0x00a2, 0x00a3, 0x00a5, 0x20a7, 0x0192,
    0x00e1, 0x00ed, 0x00f3, 0x00fa, 0x00f1, 0x00d1, 0x00aa, 0x00ba, // a0
    0x00bf, 0x2310, 0x00ac, 0x00bd, 0x00bc, 0x00a1, 0x00ab, 0x00bb,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // b0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255d, 0x255c, 0x255b, 0x2510,
    0x2514, 0x2534, 0x252c, 0x251c, 0x2500, 0x253c, 0x255e, 0x255f, // c0
    0x255a, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256c, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256b, // d0
    0x256a, 0x2518, 0x250c, 0x2588, 0x2584, 0x258c, 0x2590, 0x2580,
    0x03b1, 0x00df, 0x0393, 0x03c0, 0x03a3, 0x03c3, 0x00b5, 0x03c4, // e0
    0x03a6, 0x0398, 0x03a9, 0x03b4, 0x221e, 0x03c6, 0x03b5, 0x2229,
    0x2261, 0x00b1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00f7, 0x2248, // f0
    0x00b0, 0x2219, 0x00b7, 0x221a, 0x207f, 0x00b2, 0x25a0, 0x00a0,
};

std::uint32_t glyph(unsigned char code)
{
    return cp437[code];
}

// Printable ASCII is its own code and returns early, so the search only has to match the codes
// below 0x20 and from 0x7f up. It starts at 1 because entry 0 is merely a blank, and a space must
// give 32. For example, U+00E9 is found at 0x82 and gives 130, while U+007F is not in the table
// and gives "?".
unsigned char from_unicode(std::uint32_t code_point)
{
    if (code_point >= 0x20 && code_point < 0x7f)
        return static_cast<unsigned char>(code_point);
    for (unsigned code = 1; code < 256; ++code) {
        if (cp437[code] == code_point && (code < 0x20 || code >= 0x7f))
            return static_cast<unsigned char>(code);
    }
    return '?';
}

// The caller passes a code point of at most 0x10ffff, as no range is checked here. Shifts bind
// tighter than & and |, so each line shifts, masks and then adds the marker bits: U+2592 becomes
// e2 96 92. Table glyphs all lie below 0x10000 and so take at most three bytes, which fits Echo's
// four.
std::size_t to_utf8(std::uint32_t code_point, char* out)
{
    auto byte = [](std::uint32_t bits) { return static_cast<char>(bits); };
    if (code_point < 0x80) {
        out[0] = byte(code_point);
        return 1;
    }
    if (code_point < 0x800) {
        out[0] = byte(0xc0 | code_point >> 6);
        out[1] = byte(0x80 | (code_point & 0x3f));
        return 2;
    }
    if (code_point < 0x10000) {
        out[0] = byte(0xe0 | code_point >> 12);
        out[1] = byte(0x80 | (code_point >> 6 & 0x3f));
        out[2] = byte(0x80 | (code_point & 0x3f));
        return 3;
    }
    out[0] = byte(0xf0 | code_point >> 18);
    out[1] = byte(0x80 | (code_point >> 12 & 0x3f));
    out[2] = byte(0x80 | (code_point >> 6 & 0x3f));
    out[3] = byte(0x80 | (code_point & 0x3f));
    return 4;
}

// ---- the echo --------------------------------------------------------------

Echo echo_of(unsigned char code, unsigned column, bool terminal)
{
    switch (code) {
    case 13:
        return {{'\r'}, 1, 0};
    case 7:
        return {{'\a'}, 1, column};
    case 8:
        // At the left edge nothing is written, and the column stays 0 instead of wrapping below
        // zero.
        if (column == 0)
            return {{}, 0, 0};
        return {{'\b'}, 1, column - 1};
    case 10:
        if (terminal)
            return {{'\x1b', 'D'}, 2, column};
        return {{'\n'}, 1, column};
    default:
        // Every other code, control codes and 0 included, is drawn as a glyph one column wide, so
        // an echoed 27 shows an arrow and starts no escape sequence.
        Echo shown = {{}, 0, column + 1};
        shown.count = to_utf8(glyph(code), shown.bytes);
        return shown;
    }
}

// ---- decoding: the PC's codes ------------------------------------------------

// What an escape sequence we do not know gives: one key without a character.
static constexpr Key unlisted = {{0, 0}, 2};

static constexpr Key single(unsigned char code)
{
    return {{code, 0}, 1};
}

static constexpr Key extended(unsigned char scan)
{
    return {{0, scan}, 2};
}

// Scan codes of the cursor, editing and function keys: alone, with Shift,
// with Ctrl, with Alt.
enum Named : unsigned char { home, up, page_up, left, right, end, down, page_down, insert, del, f1 };
// Rows follow the order of Named, then F2 to F12 continue after f1 without names of their own, so
// F12 is row f1 + 11. A change to the enum's order must be made here too.
static constexpr unsigned char named_scan[f1 + 12][4] = {
    {71, 71, 119, 151}, {72, 72, 141, 152}, {73, 73, 132, 153}, {75, 75, 115, 155},
    {77, 77, 116, 157}, {79, 79, 117, 159}, {80, 80, 145, 160}, {81, 81, 118, 161},
    {82, 82, 146, 162}, {83, 83, 147, 163},
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},  {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110}, {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
};

// The column of named_scan that an xterm modifier parameter (1 + bits) picks.
static unsigned modifier_column(unsigned modifier)
{
    // Modifiers 0 and 1 both mean no key held. Ctrl wins over Alt, and Alt over Shift: 6 is 1 + 5,
    // Shift with Ctrl, and picks column 2.
    const unsigned bits = modifier >= 2 ? modifier - 1 : 0;
    if (bits & 4)
        return 2; // Ctrl
    if (bits & (2 | 8))
        return 3; // Alt or Meta
    return bits & 1; // Shift, or nothing
}

// The key of a final letter in ESC [ or ESC O: cursor keys and F1-F4.
static int named_of_letter(unsigned char final_byte)
{
    switch (final_byte) {
    case 'A': return up;
    case 'B': return down;
    case 'C': return right;
    case 'D': return left;
    case 'H': return home;
    case 'F': return end;
    case 'P': return f1;
    case 'Q': return f1 + 1;
    case 'R': return f1 + 2;
    case 'S': return f1 + 3;
    default: return -1;
    }
}

// The key of ESC [ number ~, in the VT220, xterm, rxvt and Linux console forms.
static int named_of_number(unsigned number)
{
    switch (number) {
    case 1: case 7: return home;
    case 2: return insert;
    case 3: return del;
    case 4: case 8: return end;
    case 5: return page_up;
    case 6: return page_down;
    // The numbers skip 16 and 22, so F1 to F5, F6 to F10 and F11 onwards each need their own
    // offset: 15 gives f1 + 4 and 17 gives f1 + 5.
    case 11: case 12: case 13: case 14: case 15: return static_cast<int>(f1 + number - 11);
    case 17: case 18: case 19: case 20: case 21: return static_cast<int>(f1 + 5 + number - 17);
    case 23: return f1 + 10;
    case 24: return f1 + 11;
    default: return -1;
    }
}

// The scan code of Alt with a letter or digit.
static unsigned char alt_scan(unsigned char c)
{
    // A letter's place plus 16 is its scan code, and the zero bytes pad the gaps between keyboard
    // rows: "a" stands at 14 and gives 30, "z" at 28 and gives 44. The padding matches no input,
    // since the character looked up has bit 0x20 set.
    static constexpr char rows[] = "qwertyuiop\0\0\0\0asdfghjkl\0\0\0\0\0zxcvbnm";
    if (c >= '1' && c <= '9')
        return static_cast<unsigned char>(120 + c - '1');
    if (c == '0')
        return 129;
    const char lower = static_cast<char>(c | 0x20);
    for (unsigned i = 0; i < sizeof rows - 1; ++i) {
        if (rows[i] == lower)
            return static_cast<unsigned char>(16 + i);
    }
    return 0;
}

static bool is_alphanumeric(unsigned char c)
{
    // Digits are tested on c itself, because setting bit 0x20 would turn the control code 0x10
    // into "0".
    const unsigned char lower = c | 0x20;
    return (c >= '0' && c <= '9') || (lower >= 'a' && lower <= 'z');
}

// ---- decoding: the state machine ---------------------------------------------

bool Decoder::finish(Key key)
{
    // Returns true so that a feed function can end with it. Going back to idle here is what lets
    // the next byte begin a new key.
    key_ = key;
    state_ = State::idle;
    return true;
}

// For a byte that ends the key without being part of it. The caller has to fetch it with
// take_handed_back and feed it again, or it is lost.
bool Decoder::finish_handing_back(Key key, unsigned char byte)
{
    handed_back_ = byte;
    return finish(key);
}

int Decoder::take_handed_back()
{
    const int byte = handed_back_;
    handed_back_ = -1;
    return byte;
}

// Starts a UTF-8 character on its lead byte; false for a byte that leads none.
static bool utf8_lead(unsigned char byte, std::uint32_t& code_point, unsigned& length)
{
    // 0xc0 and 0xc1 could only begin overlong forms, and bytes above 0xf4 only code points past
    // 0x10ffff, so none of them counts as a lead.
    if (byte >= 0xc2 && byte <= 0xdf) {
        code_point = byte & 0x1fu;
        length = 2;
    } else if (byte >= 0xe0 && byte <= 0xef) {
        code_point = byte & 0x0fu;
        length = 3;
    } else if (byte >= 0xf0 && byte <= 0xf4) {
        code_point = byte & 0x07u;
        length = 4;
    } else {
        return false;
    }
    return true;
}

// Catches what the lead byte alone cannot show: overlong forms such as e0 80 80, surrogates, and
// values above 0x10ffff.
static bool is_valid_utf8(std::uint32_t code_point, unsigned length)
{
    switch (length) {
    case 2: return code_point >= 0x80;
    case 3: return code_point >= 0x800 && (code_point < 0xd800 || code_point > 0xdfff);
    default: return code_point >= 0x10000 && code_point <= 0x10ffff;
    }
}

bool Decoder::feed(unsigned char byte)
{
    switch (state_) {
    case State::idle: return feed_idle(byte);
    case State::escape: return feed_escape(byte);
    case State::csi:
    case State::linux_function:
    case State::ss3: return feed_parameters(byte);
    case State::utf8:
    case State::escape_utf8: return feed_utf8(byte);
    }
    return false;
}

bool Decoder::feed_idle(unsigned char byte)
{
    // Tested before all else, so that whichever byte the terminal uses for erase gives 8. The
    // comparison is made as int, so a negative erase_ matches no byte.
    if (static_cast<int>(byte) == erase_)
        return finish(single(8));
    if (byte == 0x1b) {
        state_ = State::escape;
        return false;
    }
    if (byte < 0x80)
        return finish(single(byte));
    if (!utf8_lead(byte, code_point_, utf8_length_))
        return finish(single('?'));
    utf8_missing_ = utf8_length_ - 1;
    state_ = State::utf8;
    return false;
}

bool Decoder::feed_escape(unsigned char byte)
{
    if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::csi : State::ss3;
        // Parameters are cleared here, at the start of a sequence, because finish leaves the old
        // ones in place.
        params_[0] = params_[1] = 0;
        param_count_ = 0;
        odd_ = false;
        return false;
    }
    // The second Escape may begin a sequence of its own: ESC ESC [ A gives 27 and then the Up key.
    if (byte == 0x1b) // Escape twice: the first stands alone
        return finish_handing_back(single(27), byte);
    if (is_alphanumeric(byte))
        return finish(extended(alt_scan(byte)));
    // Alt with a non-ASCII character has no scan code, but its remaining bytes must still be
    // consumed, or each would come out as a key of its own.
    if (utf8_lead(byte, code_point_, utf8_length_)) {
        utf8_missing_ = utf8_length_ - 1;
        state_ = State::escape_utf8;
        return false;
    }
    return finish(unlisted);
}

bool Decoder::feed_utf8(unsigned char byte)
{
    const Key broken = state_ == State::utf8 ? single('?') : unlisted;
    // A character cut short becomes one key, and the byte that interrupted it starts the next.
    if ((byte & 0xc0) != 0x80)
        return finish_handing_back(broken, byte);
    // Each continuation byte adds six bits: c3 a9 gives 3 << 6 | 0x29, which is 0xe9, and so code
    // 130.
    code_point_ = code_point_ << 6 | (byte & 0x3fu);
    if (--utf8_missing_ > 0)
        return false;
    if (state_ == State::escape_utf8 || !is_valid_utf8(code_point_, utf8_length_))
        return finish(broken);
    return finish(single(from_unicode(code_point_)));
}

bool Decoder::feed_parameters(unsigned char byte)
{
    constexpr unsigned most = 10000; // larger numbers name no key either
    // After ESC [ [ one letter ends the key: A to E are F1 to F5, without modifiers.
    if (state_ == State::linux_function) {
        if (byte < 0x40 || byte > 0x7e)
            return finish_handing_back(unlisted, byte);
        return finish(byte >= 'A' && byte <= 'E' ? extended(named_scan[f1 + byte - 'A'][0]) : unlisted);
    }
    const bool first = param_count_ == 0 && !odd_;
    if (byte >= '0' && byte <= '9') {
        if (param_count_ == 0)
            param_count_ = 1;
        unsigned& param = params_[param_count_ == 1 ? 0 : 1];
        param = param * 10 + (byte - '0');
        // Capping at each digit keeps a long run of digits from overflowing and wrapping round to
        // a number that names a key.
        if (param > most)
            param = most;
    } else if (byte == ';') {
        // A semicolon with nothing before it still counts an empty first parameter, which stays 0.
        // A third parameter makes the sequence odd, so it is read to its end and gives the
        // unlisted key.
        param_count_ = param_count_ == 0 ? 2 : param_count_ + 1;
        params_[1] = 0;
        odd_ = odd_ || param_count_ > 2;
    } else if (byte == '[' && state_ == State::csi && first) {
        state_ = State::linux_function;
    } else if (byte >= 0x20 && byte <= 0x3f) {
        odd_ = true; // intermediates and private markers
    } else if (byte >= 0x40 && byte <= 0x7e) {
        return finish_sequence(byte);
    } else {
        // A control byte or one above 0x7e cannot be part of the sequence, so it is kept for the
        // next key.
        return finish_handing_back(unlisted, byte);
    }
    return false;
}

// For example, ESC [ 1 ; 5 A leaves parameters 1 and 5: the letter names Up, modifier 5 picks the
// Ctrl column, and the key is 0 and then 141.
bool Decoder::finish_sequence(unsigned char final_byte)
{
    if (odd_)
        return finish(unlisted);
    unsigned modifier = 1;
    int named = -1;
    if (state_ == State::csi) {
        if (param_count_ >= 2)
            modifier = params_[1];
        if (final_byte == '~')
            named = named_of_number(params_[0]);
        else if (params_[0] <= 1)
            named = named_of_letter(final_byte);
        if (final_byte == 'Z' && param_count_ == 0)
            return finish(extended(15)); // Shift-Tab
    } else {
        // After ESC O a lone parameter is the modifier itself, so ESC O 5 P and ESC O 1 ; 5 P both
        // mean Ctrl-F1.
        if (param_count_ >= 1)
            modifier = params_[param_count_ >= 2 ? 1 : 0];
        named = named_of_letter(final_byte);
    }
    // xterm sends 1 + the modifier bits (Shift 1, Alt 2, Ctrl 4, Meta 8).
    if (named < 0 || modifier < 1 || modifier > 16)
        return finish(unlisted);
    return finish(extended(named_scan[named][modifier_column(modifier)]));
}

// Ends whatever key was begun, so outside idle it returns true and the reading loop cannot wait
// for ever.
bool Decoder::timeout()
{
    switch (state_) {
    case State::idle:
        return false;
    case State::escape:
        return finish(single(27));
    case State::ss3:
        // ESC O followed by silence is Alt-O, which feed_escape could not tell from the start of a
        // function key.
        if (param_count_ == 0 && !odd_)
            return finish(extended(alt_scan('O')));
        return finish(unlisted);
    case State::utf8:
        return finish(single('?'));
    default:
        return finish(unlisted);
    }
}

} // namespace keys

// ---- getche -------------------------------------------------------------------

// The scan code still due from the last key, and a byte the last key's
// decoding read but did not use.
static int second_code = -1;
// Kept outside the decoder because read_terminal_key makes a new one for each key.
static int handed_back = -1;

static int read_terminal_byte()
{
    cout.flush(); // so that all output is out before the wait
    unsigned char byte = 0;
    return sys::read(STDIN_FILENO, &byte, 1) == 1 ? byte : -1;
}

// Reads one key from the terminal. One byte at a time, so that keys typed
// ahead stay in the terminal for whoever reads after this program.
static keys::Key read_terminal_key()
{
    keys::Decoder decoder(terminal::erase_character());
    // The byte left by the last key was typed first, so it must be decoded before anything more is
    // read.
    int byte = handed_back;
    handed_back = -1;
    if (byte < 0)
        byte = read_terminal_byte();
    if (byte < 0)
        exit(1);
    bool done = decoder.feed(static_cast<unsigned char>(byte));
    while (!done) {
        // The pause is measured anew for each further byte. If input ends in the middle of a key,
        // timeout still delivers that key instead of ending the program.
        if (sys::wait_readable(STDIN_FILENO, keys::sequence_timeout_ms) && (byte = read_terminal_byte()) >= 0)
            done = decoder.feed(static_cast<unsigned char>(byte));
        else
            done = decoder.timeout();
    }
    handed_back = decoder.take_handed_back();
    return decoder.key();
}

static keys::Key read_stream_key()
{
    const int byte = cin.get_byte();
    if (byte < 0)
        exit(1);
    // The count is 1 even for a zero byte, so no scan code is expected after it.
    return {{static_cast<unsigned char>(byte), 0}, 1};
}

static void echo(unsigned char code, bool from_terminal)
{
    if (from_terminal) {
        const keys::Echo shown = keys::echo_of(code, cout.column(), true);
        // Written to the terminal the keys come from, so the echo shows there even when standard
        // output is redirected.
        sys::write_all(STDIN_FILENO, shown.bytes, shown.count);
        cout.set_column(shown.column);
        return;
    }
    // Into standard output, after all that cout wrote before.
    const bool terminal = cout.to_terminal();
    const keys::Echo shown = keys::echo_of(code, cout.column(), terminal);
    cout.put_bytes(shown.bytes, shown.count);
    // Set after the bytes are put, so that the column echo_of worked out is the one that stands.
    cout.set_column(shown.column);
    if (terminal)
        cout.flush();
}

int getche()
{
    // Needed even when a scan code is waiting and nothing will be read, since the echo depends on
    // the answer.
    const bool from_terminal = terminal::enter_key_mode();
    int code = second_code;
    second_code = -1;
    if (code < 0) {
        const keys::Key key = from_terminal ? read_terminal_key() : read_stream_key();
        code = key.codes[0];
        // Up, for example, returns 0 now and leaves 72 for the next call, which returns it without
        // reading. Each half is echoed as it is returned, the 0 as a blank and the 72 as "H".
        if (key.count == 2)
            second_code = key.codes[1];
    }
    echo(static_cast<unsigned char>(code), from_terminal);
    return code;
}

} // namespace console
