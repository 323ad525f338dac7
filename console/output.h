// Console output: the `cout` stream of texts and whole numbers.
//
// Texts go out in UTF-8 as they stand, every "\n" as CR LF. When standard
// output is a terminal each insertion is written at once; otherwise output
// is held in a buffer until it fills, until input is about to be read, or
// until the program ends.
#pragma once

#include <cstddef>
#include <cstdint>

namespace console {

class Output {
public:
    constexpr explicit Output(int fd) : fd_(fd) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    ~Output();

    // Writes a text, each "\n" as CR LF.
    Output& operator<<(const char* text);
    // Writes a Whole number in decimal.
    Output& operator<<(std::int16_t number);
    // Writes a Long whole number in decimal.
    Output& operator<<(std::int32_t number);

    // Writes bytes untranslated, in order after all texts before them.
    void put_bytes(const char* bytes, std::size_t n);
    // Writes out all that is held; a refused write drops it.
    void flush();
    // Tells whether this stream ends at a terminal.
    bool to_terminal();

    // The cursor's column as far as the written bytes tell.
    unsigned column() const { return column_; }
    // Notes that the cursor moved by other means (an echo elsewhere).
    void set_column(unsigned column) { column_ = column; }

private:
    enum class Sink : unsigned char { unknown, terminal, stream };

    void reserve(std::size_t n);
    void end_insertion();

    static constexpr std::size_t capacity = 1 << 16;

    int fd_;
    Sink sink_ = Sink::unknown;
    unsigned column_ = 0;
    std::size_t used_ = 0;
    char buf_[capacity] = {};
};

extern Output cout;

} // namespace console
