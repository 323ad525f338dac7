// The console services a program is written against, and nothing else:
// `cout`, `cin`, `getche` and `exit`. A program includes this header and says
// `using namespace console;`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace console {

// Standard output, for texts and whole numbers. A text goes out byte for byte
// (UTF-8 stays UTF-8), each "\n" as CR LF; a number in decimal. At a terminal
// each insertion is written at once; otherwise output is held until its
// buffer fills, until input is about to be read, or until the program ends.
class Output {
public:
    constexpr Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Writes a text. Inline, so that for a literal the compiler finds the line
    // feeds itself, and the library is only handed the runs between them.
    Output& operator<<(const char* text)
    {
        std::size_t left = std::strlen(text);
        for (const void* line_feed; (line_feed = std::memchr(text, '\n', left)) != nullptr;) {
            const auto run = static_cast<std::size_t>(static_cast<const char*>(line_feed) - text);
            put_line(text, run);
            text += run + 1;
            left -= run + 1;
        }
        return put_last(text, left);
    }
    // Writes a Whole number.
    Output& operator<<(std::int16_t number);
    // Writes a Long whole number.
    Output& operator<<(std::int32_t number);

private:
    // Writes a run of a text, and the end of its line.
    void put_line(const char* run, std::size_t length);
    // Writes the last run of a text, and ends the insertion.
    Output& put_last(const char* run, std::size_t length);
};

// Standard input, for whole numbers and characters. Every extraction first
// writes out what cout holds, then skips white space. A number takes an
// optional sign and digits in the base its prefix picks (0x hex, a leading 0
// octal, else decimal), modulo 2^32, and stops at the first byte that is no
// digit, which stays unread with the rest of the line. An extraction that
// finds no number, or the end of the input, ends the program with status 1.
// At a terminal, a line is typed in the terminal's own line mode, also after
// a getche.
class Input {
public:
    constexpr Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Reads a Whole number: the low 16 bits of the number typed.
    Input& operator>>(std::int16_t& number);
    // Reads a Long whole number: the number typed modulo 2^32.
    Input& operator>>(std::int32_t& number);
    // Reads a Character: the next one that is no white space; from a terminal
    // a whole typed character as its code page 437 code, else one byte.
    Input& operator>>(std::int8_t& character);
};

extern Output cout;
extern Input cin;

// Reads one key without waiting for Enter, echoes it, and returns its code 0-255.
// A key that has no character gives 0, and its scan code at the next call. The
// end of the input ends the program with status 1. From a pipe or file each
// byte is a key; after an extraction, as at a terminal, the rest of its line
// stays for cin and the key is the first byte of the next line.
int getche();

// Writes out what cout holds and gives the terminal its own line mode back,
// with its echo and editing, until the next getche: for a child process
// (std::system) that is to find the terminal as the program found it. Keys
// typed ahead stay, in order. Elsewhere (a pipe, a file) it only writes out.
void leave_key_mode();

// Ends the process with status (0-255). It is the C library's own exit, so
// that `exit` means one function whatever else a program includes: on the way
// out, what cout holds is written out and the terminal gets its settings back.
using std::exit;

} // namespace console
