// The keyboard protocol that kitty defined, at a terminal that names itself
// as one that speaks it: asked for at the first key mode, pushed when the
// terminal answers, popped at every leave of key mode and pushed again at
// every return to it. Anywhere else not a byte is written.
#pragma once

namespace pcdialoge::key_protocol {

// At the first key mode: asks the terminal for the protocol (its flags, then
// the device attributes as the sentinel that every terminal answers), if
// TERM or TERM_PROGRAM names a terminal that speaks it.
void ask();

// Tells whether the question was put and its sentinel has not come back.
bool asking();

// Takes the answers a decoder has seen (KeySequences::take_answers): the
// protocol's flags push it, and true tells that the keys come in its forms
// from now on; the sentinel before them tells that the terminal does not
// speak it.
bool take_answers(unsigned answers);

// No answer came in time: the question is given up.
void give_up();

// Pushes the protocol onto the terminal's stack, where it was answered and
// is not there now; safe from a signal handler.
void push();

// Pops what push put there; safe to call twice, and from a signal handler.
void pop();

} // namespace pcdialoge::key_protocol
