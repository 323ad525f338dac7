// cout and cin as programs see them: each hands its insertions and
// extractions to the stream that does the work; the inline insertions of
// console.h fill the output stream's buffer themselves.
#include "console/console.h"

#include "console/codepage.h"
#include "console/input_stream.h"
#include "console/output_stream.h"
#include "console/threads.h"

namespace console {

using pcdialoge::input_stream;
using pcdialoge::InputHeld;
using pcdialoge::output_stream;
using pcdialoge::OutputHeld;

Output cout;
Input cin;

} // namespace console

namespace pcdialoge {

void put_code(unsigned char code) noexcept
{
    if (code == '\n') {
        output_stream.end_line();
    } else if (code < 0x80) {
        const char byte = static_cast<char>(code);
        output_stream.put_bytes(&byte, 1);
    } else {
        char utf8[4];
        output_stream.put_bytes(utf8, pcdialoge::utf8::encode(pcdialoge::codepage::glyph(code), utf8));
    }
}

} // namespace pcdialoge

namespace console {

Output& endl(Output& out) noexcept
{
    const OutputHeld held;
    output_stream.end_line();
    output_stream.flush();
    return out;
}

Output& flush(Output& out) noexcept
{
    output_stream.flush();
    return out;
}

void Input::start_word()
{
    const InputHeld held;
    input_stream.start_word();
}

std::string_view Input::word_part()
{
    const InputHeld held;
    return input_stream.take_word_part();
}

void Input::start_line()
{
    const InputHeld held;
    input_stream.start_line();
}

std::string_view Input::line_part()
{
    const InputHeld held;
    return input_stream.take_line_part();
}

} // namespace console
