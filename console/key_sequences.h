// The bytes a terminal sends for keys, turned into the old PC's keys.
//
// Characters arrive in UTF-8 and give their code page 437 code; the erase
// key gives 8; cursor, editing and function keys arrive as escape sequences
// (xterm, VT220, rxvt and Linux console forms) and give 0 and their scan
// code. Escape alone is told from the start of a sequence by a pause. What
// the terminal reports of its own accord (focus, mouse and cursor reports,
// answers to queries, in control sequences or in strings, the markers around
// a paste) is no key and is consumed whole, told from keys by its form; once
// begun, a control sequence or a string waits far longer for its next byte
// than Escape does. Bytes are taken one at a time and a sequence or string of
// any length is decoded in the same few bytes of state.
#pragma once

#include "console/codepage.h"
#include "console/pc_keys.h"

namespace pcdialoge {

class KeySequences {
public:
    // A decoder for a terminal without an erase character. Each member starts
    // at zero, so that a static state that holds one needs no initial bytes.
    KeySequences() = default;
    // erase: the terminal's erase character, or -1 when it has none.
    explicit KeySequences(int erase) { set_erase(erase); }

    // Takes the terminal's erase character anew (it changed while the program
    // was stopped), or -1 for none; the key begun stays as it is.
    void set_erase(int erase)
    {
        erase_ = static_cast<unsigned char>(erase);
        has_erase_ = erase >= 0;
    }

    // Takes the next byte from the terminal; false, the byte not taken, while
    // keys it completed before still wait to be taken (a byte completes two
    // at the most, so the queue of ready keys never overflows).
    bool feed(unsigned char byte);
    // No byte came within patience_ms: completes the key begun, if any, or
    // (after an Escape in a string) tells that the Escape pause has passed.
    void pause();
    // Tells whether a key has been begun and waits for more bytes.
    bool in_key() const { return state_ != State::idle; }
    // How long a wait for the next byte of the key begun may take before it
    // counts as a pause: the Escape pause, or the longer bound of a
    // sequence or string begun (and of an Escape, once the terminal speaks
    // the protocol).
    int patience_ms() const;
    // The terminal sends keys in the forms of the keyboard protocol from now
    // on (CSI code ; modifiers u), beside the older forms that remain. Where
    // no line can split a sequence (`escape_pause`, the page), an Escape byte
    // alone is still the Escape key after the Escape pause.
    void speak_protocol(bool escape_pause = false)
    {
        protocol_ = true;
        escape_pause_ = escape_pause;
    }
    // The answers to the keyboard protocol's question seen since the last
    // call: the protocol's flags (answer_flags) and the device attributes
    // that follow the question (answer_attributes).
    unsigned take_answers()
    {
        const unsigned seen = answers_;
        answers_ = 0;
        return seen;
    }
    static constexpr unsigned answer_flags = 1, answer_attributes = 2;
    // Tells whether a string the terminal reports has been begun: its bytes
    // up to its end are no keys.
    bool in_string() const { return state_ == State::string; }
    // Tells whether a key or a paste has been begun and not ended.
    bool unfinished() const { return in_key() || pasting_; }
    // Takes the oldest key completed; false when there is none.
    bool take(pc_keys::Key& key);

private:
    enum class State : unsigned char {
        idle, escape, csi, ss3, linux_function, utf8, escape_utf8,
        mouse, string_start, string, string_escape, string_escape_late,
    };

    // Each step takes a byte in one state; false when the byte ended the key
    // without belonging to it, and begins the next key.
    bool step(unsigned char byte);
    bool step_idle(unsigned char byte);
    bool step_escape(unsigned char byte);
    bool step_parameters(unsigned char byte);
    bool step_linux_function(unsigned char byte);
    bool step_utf8(unsigned char byte);
    bool step_mouse(unsigned char byte);
    bool step_string_start(unsigned char byte);
    bool step_string(unsigned char byte);
    bool step_string_escape(unsigned char byte);
    bool finish(pc_keys::Key key);
    bool finish_report();
    bool finish_sequence(unsigned char final_byte);
    bool is_report(unsigned char final_byte) const;
    void note_answer(unsigned char final_byte);
    void take_protocol_field(unsigned char byte);
    bool finish_protocol_key();
    pc_keys::Key alt_with_introducer() const;
    void begin_parameters(State state);
    bool is_erase(unsigned char byte) const { return has_erase_ && byte == erase_; }

    unsigned char erase_ = 0;
    bool has_erase_ = false;
    State state_ = State::idle;
    pc_keys::Key ready_[2] = {};
    unsigned ready_count_ = 0;
    // Control sequence: its first and last parameters, their count, its
    // private marker and last intermediate byte (0 for none), and whether it
    // holds bytes that are neither digits nor separators.
    unsigned params_[2] = {0, 0};
    unsigned param_count_ = 0;
    unsigned char marker_ = 0;
    unsigned char intermediate_ = 0;
    bool foreign_ = false;
    // A report: the byte after ESC that began a string; the characters still
    // to come of a mouse report, and whether the last byte began one of two.
    unsigned char introducer_ = 0;
    unsigned left_ = 0;
    bool mouse_lead_ = false;
    bool pasting_ = false; // between the markers around pasted text
    bool protocol_ = false; // the terminal speaks the keyboard protocol
    bool escape_pause_ = false; // ... and an Escape byte still waits only the Escape pause
    unsigned char answers_ = 0;
    // A key event of the protocol: code, shifted key, base key, modifiers,
    // event type, and where the next digit goes (past them: the text, not kept).
    unsigned fields_[5] = {};
    unsigned char field_ = 0;
    utf8::Character utf8_;
};

// The time within which a further byte makes Escape part of a sequence.
constexpr int sequence_timeout_ms = 50;

// The time within which a further byte keeps a control sequence or a string
// begun; past it the sequence is cut short, the string is none.
constexpr int report_timeout_ms = 1000;

} // namespace pcdialoge
