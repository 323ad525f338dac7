#include "console/key_sequences.h"

#include "console/control_codes.h"
#include "console/protocol_keys.h"

#include <optional>

namespace pcdialoge {

using pc_keys::extended;
using pc_keys::Key;
using pc_keys::Modifier;
using pc_keys::Named;
using pc_keys::single;
using pc_keys::unlisted;

// ---- what a sequence names ----------------------------------------------------

// The key of a final letter in ESC [ or ESC O: cursor keys and F1-F4.
static std::optional<Named> named_of_letter(unsigned char final_byte)
{
    switch (final_byte) {
    case 'A': return Named::up;
    case 'B': return Named::down;
    case 'C': return Named::right;
    case 'D': return Named::left;
    case 'H': return Named::home;
    case 'F': return Named::end;
    case 'P': return Named::f1;
    case 'Q': return Named::f2;
    case 'R': return Named::f3;
    case 'S': return Named::f4;
    default: return std::nullopt;
    }
}

// The key of ESC [ number ~, in the VT220, xterm, rxvt and Linux console forms.
static std::optional<Named> named_of_number(unsigned number)
{
    switch (number) {
    case 1: case 7: return Named::home;
    case 2: return Named::insert;
    case 3: return Named::del;
    case 4: case 8: return Named::end;
    case 5: return Named::page_up;
    case 6: return Named::page_down;
    case 11: case 12: case 13: case 14: case 15: return pc_keys::function_key(number - 11);
    case 17: case 18: case 19: case 20: case 21: return pc_keys::function_key(number - 12);
    case 23: case 24: return pc_keys::function_key(number - 13);
    default: return std::nullopt;
    }
}

// Shift-F3 to Shift-F10 as the Linux console and rxvt send them, ESC [ 25 ~
// to ESC [ 34 ~ (their Shift-F1 and Shift-F2 are F11's and F12's bytes).
static std::optional<Named> shifted_of_number(unsigned number)
{
    switch (number) {
    case 25: case 26: return pc_keys::function_key(number - 23);
    case 28: case 29: return pc_keys::function_key(number - 24);
    case 31: case 32: case 33: case 34: return pc_keys::function_key(number - 25);
    default: return std::nullopt;
    }
}

// The modifier of an xterm modifier parameter: 1 + the bits Shift 1, Alt 2,
// Ctrl 4, Meta 8.
static Modifier modifier_of(unsigned parameter)
{
    const unsigned bits = parameter >= 2 ? parameter - 1 : 0;
    return pc_keys::modifier_held(bits & 1, bits & 4, bits & (2 | 8));
}

// ---- the steps ------------------------------------------------------------------

bool KeySequences::feed(unsigned char byte)
{
    if (ready_count_ != 0)
        return false;
    if (!step(byte))
        step(byte); // idle again: the byte that ended a key begins the next
    return true;
}

bool KeySequences::take(Key& key)
{
    if (ready_count_ == 0)
        return false;
    key = ready_[0];
    ready_[0] = ready_[1];
    --ready_count_;
    return true;
}

bool KeySequences::finish(Key key)
{
    ready_[ready_count_++] = key;
    state_ = State::idle;
    return true;
}

// A report of the terminal's own ends as no key.
bool KeySequences::finish_report()
{
    state_ = State::idle;
    return true;
}

bool KeySequences::step(unsigned char byte)
{
    switch (state_) {
    case State::idle: return step_idle(byte);
    case State::escape: return step_escape(byte);
    case State::csi:
    case State::ss3: return step_parameters(byte);
    case State::linux_function: return step_linux_function(byte);
    case State::utf8:
    case State::escape_utf8: return step_utf8(byte);
    case State::mouse: return step_mouse(byte);
    case State::string_start: return step_string_start(byte);
    case State::string: return step_string(byte);
    case State::string_escape:
    case State::string_escape_late: return step_string_escape(byte);
    }
    return true;
}

bool KeySequences::step_idle(unsigned char byte)
{
    if (is_erase(byte))
        return finish(single(control::backspace));
    if (byte == control::escape) {
        state_ = State::escape;
        return true;
    }
    if (byte < 0x80)
        return finish(single(byte));
    if (!utf8_.start(byte))
        return finish(single('?'));
    state_ = State::utf8;
    return true;
}

void KeySequences::begin_parameters(State state)
{
    state_ = state;
    params_[0] = params_[1] = 0;
    param_count_ = 0;
    marker_ = intermediate_ = 0;
    foreign_ = false;
    fields_[0] = fields_[1] = fields_[2] = fields_[3] = fields_[4] = 0;
    field_ = 0;
}

// The protocol's fields: code:shifted:base ; modifiers:event ; text.
void KeySequences::take_protocol_field(unsigned char byte)
{
    constexpr unsigned most = 0x10ffff;
    constexpr unsigned char past = sizeof fields_ / sizeof fields_[0];
    if (byte >= '0' && byte <= '9') {
        if (field_ < past) {
            unsigned& field = fields_[field_];
            field = field * 10 + (byte - '0');
            if (field > most)
                field = most;
        }
    } else if (byte == ':') {
        if (field_ != 2 && field_ < past)
            ++field_;
        else
            field_ = past;
    } else if (byte == ';') {
        field_ = field_ < 3 ? 3 : past;
    }
}

// The bytes after ESC that begin a string the terminal reports (OSC, DCS,
// APC, PM, SOS); with a pause after them they are Alt with that key.
static bool begins_string(unsigned char byte)
{
    return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

bool KeySequences::step_escape(unsigned char byte)
{
    if (byte == '[' || byte == 'O') {
        begin_parameters(byte == '[' ? State::csi : State::ss3);
        return true;
    }
    if (begins_string(byte)) {
        state_ = State::string_start;
        introducer_ = byte;
        return true;
    }
    // A terminal that sends Alt as Escape: Alt with Backspace, Enter or Tab.
    if (is_erase(byte))
        return finish(extended(pc_keys::alt_backspace));
    if (byte == control::enter)
        return finish(extended(pc_keys::alt_enter));
    if (byte == control::tab)
        return finish(extended(pc_keys::alt_tab));
    // Before any other control byte (a second Escape too) Escape stands
    // alone, and the byte is the next key.
    if (control::is_control_code(byte)) {
        finish(single(control::escape));
        return false;
    }
    if (const unsigned char scan = pc_keys::alt_scan(byte))
        return finish(extended(scan));
    if (utf8_.start(byte)) {
        state_ = State::escape_utf8;
        return true;
    }
    return finish(unlisted);
}

bool KeySequences::step_utf8(unsigned char byte)
{
    const Key broken = state_ == State::utf8 ? single('?') : unlisted;
    if (!utf8_.take(byte)) {
        finish(broken);
        return false;
    }
    if (!utf8_.complete())
        return true;
    // Alt with a character the PC has no scan code for.
    return finish(state_ == State::escape_utf8 ? unlisted : single(codepage::code_of(utf8_)));
}

// The three characters of button and position after ESC [ M, whatever they
// are: a byte each, or (mode 1005) a value of 128 or more in two bytes of
// UTF-8, a lead 0xc2-0xdf and a continuation byte.
bool KeySequences::step_mouse(unsigned char byte)
{
    if (mouse_lead_) {
        mouse_lead_ = false;
        const bool continued = byte >= 0x80 && byte <= 0xbf;
        if (--left_ == 0) {
            finish_report();
            return continued;
        }
        if (continued)
            return true;
        // The lead was a character of its own, and this byte is the next.
    }
    if (byte >= 0xc2 && byte <= 0xdf) {
        mouse_lead_ = true;
        return true;
    }
    if (--left_ == 0)
        return finish_report();
    return true;
}

// The Alt key that ESC and a string's introducer are when they begin no string.
pc_keys::Key KeySequences::alt_with_introducer() const
{
    const unsigned char scan = pc_keys::alt_scan(introducer_);
    return scan ? extended(scan) : unlisted;
}

// Whether the first byte of a string looks like a terminal's answer: DCS and
// OSC answers begin with a number or one of a few marks (DECRQSS 1$r,
// XTGETTCAP 1+r, DECRPTUI !|, XTVERSION >|), OSC's title reports with l or L,
// APC's with G (the kitty graphics protocol); PM and SOS, which no terminal
// is known to answer in, as DCS.
static bool begins_answer(unsigned char introducer, unsigned char byte)
{
    if ((byte >= '0' && byte <= '9') || byte == '$' || byte == '+' || byte == '!' || byte == '>')
        return introducer != '_';
    switch (introducer) {
    case ']': return byte == 'l' || byte == 'L';
    case '_': return byte == 'G';
    default: return false;
    }
}

// After ESC and an introducer: an answer of the terminal's, or else Alt with
// the introducer typed, and the byte is the next key.
bool KeySequences::step_string_start(unsigned char byte)
{
    if (byte == control::bell)
        return finish_report(); // an empty string
    if (begins_answer(introducer_, byte)) {
        state_ = State::string;
        return true;
    }
    finish(alt_with_introducer());
    return false;
}

// A string ends at BEL or ESC \, whatever its length. A control byte cannot
// belong to it: the string was none, and the byte is the next key.
bool KeySequences::step_string(unsigned char byte)
{
    if (byte == control::bell)
        return finish_report();
    if (byte == control::escape) {
        state_ = State::string_escape;
        return true;
    }
    if (control::is_control_code(byte)) {
        finish_report();
        return false;
    }
    return true;
}

// An Escape in a string that is not its end ends it, and begins the next
// key: Escape alone when the Escape pause came between.
bool KeySequences::step_string_escape(unsigned char byte)
{
    if (byte == '\\')
        return finish_report();
    if (state_ == State::string_escape_late) {
        finish(single(control::escape));
        return false;
    }
    state_ = State::escape;
    return step_escape(byte);
}

// ESC [ [ and a letter: the Linux console's F1-F5.
bool KeySequences::step_linux_function(unsigned char byte)
{
    if (byte < 0x40 || byte > 0x7e) {
        finish(unlisted);
        return false;
    }
    return finish(byte >= 'A' && byte <= 'E' ? extended(pc_keys::scan_code(pc_keys::function_key(byte - 'A'),
                                                                             Modifier::none))
                                             : unlisted);
}

bool KeySequences::step_parameters(unsigned char byte)
{
    constexpr unsigned most = 10000; // larger numbers name no key either
    take_protocol_field(byte);
    if (byte >= '0' && byte <= '9') {
        if (param_count_ == 0)
            param_count_ = 1;
        unsigned& param = params_[param_count_ == 1 ? 0 : 1];
        param = param * 10 + (byte - '0');
        if (param > most)
            param = most;
    } else if (byte == ';') {
        param_count_ = param_count_ == 0 ? 2 : param_count_ + 1;
        params_[1] = 0;
    } else if (byte == '[' && state_ == State::csi && param_count_ == 0 && !foreign_) {
        state_ = State::linux_function;
    } else if (byte >= 0x3c && byte <= 0x3f && state_ == State::csi && param_count_ == 0 && !foreign_) {
        marker_ = byte; // < = > ?: a private marker, which only reports have
        foreign_ = true;
    } else if (byte >= 0x20 && byte <= 0x2f) {
        intermediate_ = byte;
        foreign_ = true;
    } else if (byte >= 0x20 && byte <= 0x3f) {
        foreign_ = true; // a marker elsewhere, or a sub-parameter
    } else if (byte >= 0x40 && byte <= 0x7e) {
        return finish_sequence(byte);
    } else {
        finish(unlisted);
        return false;
    }
    return true;
}

// What a terminal reports in a control sequence, told from the keys by its
// form: a private marker (SGR mouse <, device attributes ? and >, the kitty
// keyboard reply ?u, DEC mode reports ?$y); a mode report $y; the window's
// reports (t); focus in and out (I, O alone); a cursor position report (two
// numbers and R), unless it reads as F3 with a modifier (1 and 2-16); a 1015
// mouse report (three numbers and M).
bool KeySequences::is_report(unsigned char final_byte) const
{
    if (marker_ != 0)
        return true;
    if (intermediate_ != 0)
        return intermediate_ == '$' && final_byte == 'y';
    if (foreign_)
        return false;
    switch (final_byte) {
    case 'I': case 'O': return param_count_ == 0;
    case 'R': return param_count_ == 2 && !(params_[0] == 1 && params_[1] >= 2 && params_[1] <= 16);
    case 'M': return param_count_ == 3;
    case 't': return true;
    default: return false;
    }
}

// The answers to the keyboard protocol's question: its flags (? flags u)
// and the device attributes asked for after it (? ... c).
void KeySequences::note_answer(unsigned char final_byte)
{
    if (marker_ == '?' && final_byte == 'u')
        answers_ |= answer_flags;
    if (marker_ == '?' && final_byte == 'c')
        answers_ |= answer_attributes;
}

// A key event of the protocol; a repeat or a release is no key.
bool KeySequences::finish_protocol_key()
{
    if (fields_[4] >= 2)
        return finish_report();
    pc_keys::Key key = {};
    const unsigned modifiers = fields_[3] != 0 ? fields_[3] : 1;
    if (!protocol_keys::key_of({fields_[0], fields_[2], modifiers}, key))
        return finish_report();
    return finish(key);
}

bool KeySequences::finish_sequence(unsigned char final_byte)
{
    if (state_ == State::csi && is_report(final_byte)) {
        note_answer(final_byte);
        return finish_report();
    }
    if (protocol_ && state_ == State::csi && intermediate_ == 0 && final_byte == 'u')
        return finish_protocol_key();
    if (protocol_ && state_ == State::csi && !foreign_ && final_byte == 'E') {
        fields_[0] = protocol_keys::keypad_begin; // the keypad's 5, in the older form
        return finish_protocol_key();
    }
    if (foreign_ || param_count_ > 2)
        return finish(unlisted);
    if (state_ == State::csi && final_byte == 'M' && param_count_ == 0) {
        state_ = State::mouse;
        left_ = 3;
        mouse_lead_ = false;
        return true;
    }
    // The markers that a terminal puts around pasted text, which arrives as typed.
    if (state_ == State::csi && final_byte == '~' && param_count_ == 1 && (params_[0] == 200 || params_[0] == 201)) {
        pasting_ = params_[0] == 200;
        return finish_report();
    }
    unsigned modifier = 1;
    std::optional<Named> named;
    if (state_ == State::csi) {
        if (param_count_ >= 2)
            modifier = params_[1];
        if (final_byte == '~')
            named = named_of_number(params_[0]);
        else if (params_[0] <= 1)
            named = named_of_letter(final_byte);
        if (final_byte == '~' && !named && param_count_ == 1) {
            named = shifted_of_number(params_[0]);
            modifier = 2;
        }
        if (final_byte == 'Z' && param_count_ == 0)
            return finish(extended(pc_keys::shift_tab));
    } else {
        if (param_count_ >= 1)
            modifier = params_[param_count_ >= 2 ? 1 : 0];
        named = named_of_letter(final_byte);
    }
    // The protocol tells Caps Lock and Num Lock too, which change no key of these.
    if (protocol_ && modifier > 1)
        modifier = ((modifier - 1) & ~(64u | 128u)) + 1;
    if (!named || modifier < 1 || modifier > 16)
        return finish(unlisted);
    return finish(extended(pc_keys::scan_code(*named, modifier_of(modifier))));
}

int KeySequences::patience_ms() const
{
    switch (state_) {
    case State::csi:
    case State::linux_function:
    case State::mouse:
    case State::string:
    case State::string_escape_late:
        return report_timeout_ms;
    case State::escape:
    case State::string_start:
    case State::string_escape:
        // In the protocol Escape and the Alt keys are sequences of their
        // own: an Escape byte begins a report, however slowly it comes (in
        // a string too, where it is the string's end or the next sequence).
        return protocol_ && !escape_pause_ ? report_timeout_ms : sequence_timeout_ms;
    default:
        return sequence_timeout_ms;
    }
}

void KeySequences::pause()
{
    switch (state_) {
    case State::idle:
        return;
    case State::escape:
        finish(single(control::escape));
        return;
    case State::ss3:
        // ESC O and nothing after it in time: Alt with O.
        finish(param_count_ == 0 && !foreign_ ? extended(pc_keys::alt_scan('O')) : unlisted);
        return;
    case State::utf8:
        finish(single('?'));
        return;
    case State::string_start:
        // ESC P and nothing after it within the Escape pause: Alt with P, as
        // typed. A terminal sends its answer's first bytes together, so only
        // a string whose first byte looks like an answer is waited for.
        finish(alt_with_introducer());
        return;
    case State::csi:
        // Cut short: a key unlisted, unless its marker made it a report.
        if (marker_ != 0)
            finish_report();
        else
            finish(unlisted);
        return;
    case State::string_escape:
        // The end of the string may still follow; else the Escape is alone.
        state_ = State::string_escape_late;
        return;
    case State::mouse:
    case State::string:
    case State::string_escape_late:
        finish_report(); // a report cut short: its bytes are dropped
        return;
    default:
        finish(unlisted);
        return;
    }
}

} // namespace pcdialoge
