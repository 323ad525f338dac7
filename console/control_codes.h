// The control codes the layer acts on, named once: ASCII's, and so at once the
// bytes a terminal sends, the codes the PC's keys give and the bytes an echo
// writes.
#pragma once

namespace pcdialoge::control {

constexpr unsigned char bell = 0x07;
constexpr unsigned char backspace = 0x08;
constexpr unsigned char tab = 0x09;
constexpr unsigned char line_feed = 0x0a;
constexpr unsigned char enter = 0x0d; // the carriage return that Enter gives
constexpr unsigned char escape = 0x1b;
constexpr unsigned char del = 0x7f; // what most terminals' Backspace sends

// Tells whether a character is a control code: C0 (below the space) or DEL.
constexpr bool is_control_code(unsigned character)
{
    return character < 0x20 || character == del;
}

} // namespace pcdialoge::control
