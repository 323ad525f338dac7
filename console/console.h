// The console services a program is written against, and nothing else:
// `cout`, `cin`, `getche` and `exit` (and `getline` for a whole line). A
// program includes this header and says `using namespace console;`.
#pragma once

#include "console/inline_streams.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace console {

class Output;
class Statement;

// Writes the end of a line and then all that cout holds: what a program
// writes as `cout << endl`.
Output& endl(Output& out) noexcept;
// Writes out all that cout holds: `cout << flush`.
Output& flush(Output& out) noexcept;

// The insertions of cout, alike for its first insertion in a statement (which
// gives the statement, Result) and for the ones chained to it. A text goes out
// byte for byte (UTF-8 stays UTF-8), each "\n" as CR LF; a number in decimal.
template <typename Self, typename Result> class Insertions {
public:
    // Writes a text given as an array, a literal above all: up to its first
    // zero byte. A literal's line feeds are found while compiling, and its
    // bytes are copied without a call.
    template <std::size_t N> [[gnu::always_inline]] Result operator<<(const char (&text)[N])
    {
        const bool locked = Self::begin();
        pcdialoge::put_literal(text);
        return self().end(locked);
    }
    // Writes a text that a program fills itself, up to its first zero byte.
    template <std::size_t N> Result operator<<(char (&text)[N])
    {
        const bool locked = Self::begin();
        pcdialoge::put_text(text, pcdialoge::length_within(text, N));
        return self().end(locked);
    }
    // Writes a text given by a pointer; a null pointer writes nothing.
    template <typename Text, std::enable_if_t<pcdialoge::is_text_pointer<Text>, int> = 0>
    Result operator<<(Text text)
    {
        const bool locked = Self::begin();
        if (text != nullptr)
            pcdialoge::put_text(text, std::strlen(text));
        return self().end(locked);
    }
    // Writes a text held elsewhere: a std::string, a std::string_view.
    Result operator<<(std::string_view text)
    {
        const bool locked = Self::begin();
        pcdialoge::put_text(text.data(), text.size());
        return self().end(locked);
    }
    // Writes a character: a code below 128 as that byte ('\n' as CR LF), one
    // of 128-255 as its code page 437 character in UTF-8, as getche echoes it
    // and as cin reads it from a terminal (129 is ü).
    Result operator<<(char character) { return put_character(static_cast<unsigned char>(character)); }
    Result operator<<(signed char character) { return put_character(static_cast<unsigned char>(character)); }
    Result operator<<(unsigned char character) { return put_character(character); }
    // Writes a Whole number.
    Result operator<<(std::int16_t number) { return *this << std::int32_t{number}; }
    // Writes a Long whole number.
    Result operator<<(std::int32_t number)
    {
        const bool locked = Self::begin();
        pcdialoge::put_number(number);
        return self().end(locked);
    }
    // Takes console's endl and flush.
    Result operator<<(Output& (*manipulator)(Output&) noexcept)
    {
        const bool locked = Self::begin();
        manipulator(cout_itself());
        return self().end(locked);
    }
    // Takes std::endl and std::flush (std::ends writes its zero byte; the
    // others of their kind only flush). A template, so that with both
    // namespaces in use, a plain `endl` is console's.
    template <typename Unused = void> Result operator<<(std::ostream& (*manipulator)(std::ostream&))
    {
        using Stream = std::ostream& (*)(std::ostream&);
        if (manipulator == static_cast<Stream>(std::endl))
            return *this << console_endl();
        if (manipulator == static_cast<Stream>(std::ends))
            return *this << '\0';
        return *this << console_flush();
    }

    // Anything else is refused while compiling, with the list of what is written.
    template <typename T, std::enable_if_t<pcdialoge::is_refused_output<T>, int> = 0>
    Result operator<<(T)
    {
        static_assert(sizeof(T) == 0, "console::cout writes texts (a literal, const char*, std::string, "
                                      "std::string_view), characters (char, signed char, unsigned char), Whole "
                                      "numbers (std::int16_t) and Long whole numbers (std::int32_t) only: convert "
                                      "the value to one of these");
        return self().end(false);
    }
    template <typename T, std::enable_if_t<pcdialoge::is_refused_manipulator<T>, int> = 0>
    Result operator<<(T)
    {
        static_assert(sizeof(T) == 0, "console::cout takes the manipulators endl and flush only, none of "
                                      "std::ostream's others (setw, hex, boolalpha, ...): write the text and the "
                                      "numbers as they are to appear");
        return self().end(false);
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
    static Output& cout_itself() noexcept;
    static Output& (*console_endl())(Output&) noexcept { return endl; }
    static Output& (*console_flush())(Output&) noexcept { return flush; }

    Result put_character(unsigned char code)
    {
        const bool locked = Self::begin();
        pcdialoge::put_character(code);
        return self().end(locked);
    }
};

// Standard output. At a terminal each insertion is written at once;
// otherwise output is held until its buffer fills, until cin or getche is
// about to wait for input (an extraction that finds its input read already
// writes nothing), until endl or flush, or until the program ends. Each
// statement's output stays whole among other threads' (`cout << a << b;`
// holds cout until its end), and a statement may call a function that writes
// to cout itself.
class Output : public Insertions<Output, Statement> {
public:
    constexpr Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

private:
    friend class Insertions<Output, Statement>;

    // Takes cout for the statement once a second thread may write too.
    [[gnu::always_inline]] static bool begin()
    {
        if (pcdialoge::single_thread != 0)
            return false;
        pcdialoge::lock_output();
        return true;
    }
    static Statement end(bool locked);
};

// One statement of insertions into cout, begun by the first: it holds cout,
// when it took it, until the statement's end.
class Statement : public Insertions<Statement, Statement&> {
public:
    // Moved only where a compiler does not elide the copy of its return.
    Statement(Statement&& other) noexcept : locked_(std::exchange(other.locked_, false)) {}
    Statement& operator=(const Statement&) = delete;
    ~Statement()
    {
        if (locked_)
            pcdialoge::unlock_output();
    }
    // For insertions of a program's own, `Output& operator<<(Output&, const T&)`.
    operator Output&() const;

private:
    friend class Output;
    friend class Insertions<Statement, Statement&>;

    explicit Statement(bool locked) : locked_(locked) {}
    static constexpr bool begin() { return false; }
    Statement& end(bool)
    {
        pcdialoge::finish_insertion();
        return *this;
    }

    bool locked_;
};

inline Statement Output::end(bool locked)
{
    pcdialoge::finish_insertion();
    return Statement(locked);
}

// Standard input, for whole numbers, characters and words. Every extraction
// first skips white space. A number takes an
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
    Input& operator>>(std::int16_t& number)
    {
        number = pcdialoge::extract_whole();
        return *this;
    }
    // Reads a Long whole number: the number typed modulo 2^32.
    Input& operator>>(std::int32_t& number)
    {
        number = pcdialoge::extract_long_whole();
        return *this;
    }
    // Reads a Character: the next one that is no white space; from a terminal
    // a whole typed character as its code page 437 code, else one byte.
    Input& operator>>(signed char& character)
    {
        character = pcdialoge::extract_character();
        return *this;
    }
    Input& operator>>(char& character)
    {
        character = static_cast<char>(pcdialoge::extract_character());
        return *this;
    }
    Input& operator>>(unsigned char& character)
    {
        character = static_cast<unsigned char>(pcdialoge::extract_character());
        return *this;
    }
    // Reads a word: the bytes up to the next white space, which stays unread.
    Input& operator>>(std::string& word)
    {
        word.clear();
        start_word();
        for (std::string_view part; !(part = word_part()).empty();)
            word.append(part);
        return *this;
    }

    // Anything else is refused while compiling, with the list of what is read.
    template <typename T, std::enable_if_t<pcdialoge::is_refused_input<T>, int> = 0>
    Input& operator>>(T&)
    {
        static_assert(sizeof(T) == 0, "console::cin reads Whole numbers (std::int16_t), Long whole numbers "
                                      "(std::int32_t), characters (char, signed char, unsigned char) and words "
                                      "(std::string) only, and console::getline(cin, text) a line: read into one "
                                      "of these");
        return *this;
    }

private:
    friend inline Input& getline(Input& in, std::string& line);

    // Skips white space; the end of the input ends the program as a failed read.
    void start_word();
    // Takes the next bytes of the word; empty at its end.
    std::string_view word_part();
    // Starts a line; the end of the input ends the program as a failed read.
    void start_line();
    // Takes the next bytes of the line; empty at its end, whose line feed is taken too.
    std::string_view line_part();
};

extern Output cout;
extern Input cin;

inline Statement::operator Output&() const
{
    return cout;
}

template <typename Self, typename Result> Output& Insertions<Self, Result>::cout_itself() noexcept
{
    return cout;
}

// Reads the rest of the current line into line, without its end (a line
// feed, or CR LF); after a number, the rest of the number's line. White space
// is kept. The end of the input before any byte of the line ends the program
// with status 1; a last line without a line feed is a line.
inline Input& getline(Input& in, std::string& line)
{
    line.clear();
    in.start_line();
    for (std::string_view part; !(part = in.line_part()).empty();)
        line.append(part);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return in;
}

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
