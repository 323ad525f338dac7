// cout and cin as programs see them: each hands its insertions and
// extractions to the stream that does the work.
#include "console/console.h"

#include "console/input_stream.h"
#include "console/output_stream.h"

namespace console {

using pcdialoge::input_stream;
using pcdialoge::output_stream;

Output cout;
Input cin;

void Output::put_line(const char* run, std::size_t length)
{
    output_stream.put_bytes(run, length);
    output_stream.end_line();
}

Output& Output::put_last(const char* run, std::size_t length)
{
    output_stream.put_bytes(run, length);
    output_stream.end_insertion();
    return *this;
}

Output& Output::operator<<(std::int16_t number)
{
    output_stream << number;
    return *this;
}

Output& Output::operator<<(std::int32_t number)
{
    output_stream << number;
    return *this;
}

Input& Input::operator>>(std::int16_t& number)
{
    input_stream >> number;
    return *this;
}

Input& Input::operator>>(std::int32_t& number)
{
    input_stream >> number;
    return *this;
}

Input& Input::operator>>(std::int8_t& character)
{
    input_stream >> character;
    return *this;
}

} // namespace console
