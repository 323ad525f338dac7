#include "console/text_source.h"

#include "console/keyboard.h"
#include "console/output_stream.h"
#include "console/sys.h"
#include "console/terminal.h"

#include <cstring>

namespace pcdialoge {

void TextSource::hand_back()
{
    hand_back_at_signal();
    pos_ = end_ = given_back_ = 0;
    line_held_ = keys_past_line_ = false;
}

void TextSource::hand_back_at_signal()
{
    if (given_back_ > 0)
        return; // an end within a handler: the offset is back already
    given_back_ = unused_bytes_of_the_file();
    sys::unread(fd_, given_back_);
}

void TextSource::take_back()
{
    sys::skip(fd_, given_back_);
    given_back_ = 0;
}

// ---- the buffer -----------------------------------------------------------

// The slow path of every read, kept out of the extractions that inline all
// the rest (input_stream.cpp).
[[gnu::noinline]] bool TextSource::refill()
{
    if (at_end_)
        return false;
    // Output only has to be out before the program would wait: flushing here,
    // and not at every extraction, keeps every prompt on time at a fraction of
    // the writes.
    output_stream.flush();
    // Emptied before the read: a signal meanwhile finds no bytes to hand back.
    pos_ = end_ = 0;
    keys_past_line_ = false;
    end_ = read_text();
    at_end_ = end_ == 0;
    return !at_end_;
}

// Fills the buffer from its start with text in UTF-8; 0 at the end of input.
std::size_t TextSource::read_text()
{
    switch (encoding_) {
    case Encoding::unknown:
        return read_first_text();
    case Encoding::utf16:
        return read_utf16();
    case Encoding::utf8:
        break;
    }
    return from_terminal() ? keyboard::read_line(buf_, capacity) : sys::read(fd_, buf_, capacity);
}

// UTF-16 is read into the buffer's second half and becomes UTF-8 in its
// first: at most half as long again, it never overtakes what it reads.
static constexpr std::size_t half = TextSource::capacity / 2;

static constexpr unsigned char utf8_mark[] = {0xef, 0xbb, 0xbf};
static constexpr unsigned char utf16le_mark[] = {0xff, 0xfe};
static constexpr unsigned char utf16be_mark[] = {0xfe, 0xff};

template <std::size_t length> static bool begins_with(const unsigned char* p, std::size_t n, const unsigned char (&mark)[length])
{
    return std::memcmp(p, mark, n < length ? n : length) == 0;
}

// Tells whether the n bytes could still become a mark with more bytes.
static bool could_become_mark(const unsigned char* p, std::size_t n)
{
    return (n < 3 && begins_with(p, n, utf8_mark)) ||
           (n < 2 && (begins_with(p, n, utf16le_mark) || begins_with(p, n, utf16be_mark)));
}

std::size_t TextSource::read_first_text()
{
    terminal::guard_abrupt_ends(); // from now on bytes may be held that a file's next reader needs
    encoding_ = Encoding::utf8;
    if (from_terminal())
        return read_text();
    std::size_t got = 0;
    while (could_become_mark(buf_, got)) {
        const std::size_t more = sys::read(fd_, buf_ + got, half - got);
        if (more == 0)
            break;
        got += more;
    }
    std::size_t mark = 0;
    if (got >= 3 && begins_with(buf_, got, utf8_mark)) {
        mark = 3;
    } else if (got >= 2 && (begins_with(buf_, got, utf16le_mark) || begins_with(buf_, got, utf16be_mark))) {
        mark = 2;
        encoding_ = Encoding::utf16;
        utf16_ = utf16::Decoder(buf_[0] == 0xfe);
    }
    if (mark == got)
        return mark == 0 ? 0 : read_text(); // the end, or only the mark so far
    if (encoding_ == Encoding::utf8) {
        std::memmove(buf_, buf_ + mark, got - mark);
        return got - mark;
    }
    std::memmove(buf_ + half, buf_ + mark, got - mark);
    const std::size_t converted = convert_utf16(got - mark);
    return converted > 0 ? converted : read_utf16();
}

std::size_t TextSource::convert_utf16(std::size_t raw)
{
    return utf16_.convert(buf_ + half, raw, buf_);
}

// An odd byte at the end counts as the end of input.
std::size_t TextSource::read_utf16()
{
    for (;;) {
        const std::size_t raw = sys::read(fd_, buf_ + half, half);
        if (raw == 0)
            return 0;
        if (const std::size_t converted = convert_utf16(raw))
            return converted;
    }
}

// Bytes that key reads took from behind a held line were used; the first
// byte not used is then the first one after theirs, and what is left of the
// held line before it is used up with them.
std::size_t TextSource::unused_bytes_of_the_file() const
{
    const std::size_t from = keys_past_line_ && pos_ < held_end_ ? held_end_ : pos_;
    const std::size_t left = end_ - from;
    if (encoding_ == Encoding::utf16)
        return utf16::size_in_utf16(buf_ + from, left) + utf16_.unconverted();
    return left;
}

int TextSource::get_byte()
{
    const int c = peek();
    if (c >= 0)
        ++pos_;
    return c;
}

// ---- keys behind a line -----------------------------------------------------

// Reads more behind the bytes still held, moved to the buffer's start; false
// at the end of input, and when the buffer is full or holds UTF-16 text
// (which is read through its second half).
bool TextSource::read_behind()
{
    if (at_end_ || encoding_ == Encoding::utf16)
        return false;
    output_stream.flush();
    std::memmove(buf_, buf_ + pos_, end_ - pos_);
    held_end_ -= pos_;
    end_ -= pos_;
    pos_ = 0;
    if (end_ == capacity)
        return false;
    const std::size_t got = sys::read(fd_, buf_ + end_, capacity - end_);
    at_end_ = got == 0;
    end_ += got;
    return !at_end_;
}

// The held line ends at its first line feed; false when none comes before
// the end of input or the buffer is full.
bool TextSource::find_held_end()
{
    for (std::size_t searched = pos_;;) {
        const void* line_feed = std::memchr(buf_ + searched, '\n', end_ - searched);
        if (line_feed != nullptr) {
            held_end_ = static_cast<std::size_t>(static_cast<const unsigned char*>(line_feed) - buf_) + 1;
            return true;
        }
        searched = end_ - pos_;
        if (!read_behind())
            return false;
    }
}

// A line longer than the buffer, or UTF-16 text that must be read further,
// cannot be held: it goes, to its end, and the key is the byte after it.
int TextSource::drop_held_line(bool end_in_buffer)
{
    line_held_ = false;
    pos_ = end_;
    for (int c = 0; !end_in_buffer && c != '\n';) {
        if ((c = get_byte()) < 0)
            return -1;
    }
    return get_byte();
}

int TextSource::get_key_byte()
{
    if (!line_held_)
        return get_byte();
    if (!find_held_end())
        return drop_held_line(false);
    if (held_end_ == end_ && !read_behind())
        return at_end_ ? -1 : drop_held_line(true);
    // The key leaves the buffer; the held line moves up by its place.
    const unsigned char key = buf_[held_end_];
    std::memmove(buf_ + pos_ + 1, buf_ + pos_, held_end_ - pos_);
    ++pos_;
    ++held_end_;
    keys_past_line_ = true;
    return key;
}

bool TextSource::from_terminal()
{
    if (source_ == Source::unknown)
        source_ = sys::is_terminal(fd_) ? Source::terminal : Source::stream;
    return source_ == Source::terminal;
}

} // namespace pcdialoge
