#include "console/escape_run.h"

#include "console/control_codes.h"

#include <cstring>

namespace pcdialoge {

void EscapeRun::begin(unsigned char escape, int erase)
{
    erase_ = erase;
    decoder_ = KeySequences(erase);
    decoder_.feed(escape);
    size_ = 0;
    keep(escape);
}

void EscapeRun::keep(unsigned char byte)
{
    if (size_ < sizeof bytes_)
        bytes_[size_++] = static_cast<char>(byte);
}

EscapeRun::End EscapeRun::end(End how)
{
    ended_size_ = how == End::key ? size_ : 0;
    size_ = 0;
    return how;
}

// Whether the decoder's key is the byte alone, as the byte's own key.
static bool is_key_of(const pc_keys::Key& key, unsigned char byte, int erase)
{
    return key.count == 1 && (key.codes[0] == byte || (key.codes[0] == control::backspace && byte == erase));
}

EscapeRun::End EscapeRun::take(unsigned char byte, bool& belongs)
{
    decoder_.feed(byte);
    pc_keys::Key keys[2] = {};
    unsigned count = 0;
    while (count < 2 && decoder_.take(keys[count]))
        ++count;
    const bool open = decoder_.in_key();
    belongs = true;
    if (count == 0) {
        if (open) {
            keep(byte);
            return End::none;
        }
        return end(End::report);
    }
    // The byte ended the run without belonging to it: the run was a key,
    // unless the byte's own key came alone (the run was a report).
    const bool alone = count == 1 && !open && is_key_of(keys[0], byte, erase_);
    if (open || count == 2 || alone) {
        belongs = false;
        return end(alone ? End::report : End::key);
    }
    keep(byte);
    return end(End::key);
}

EscapeRun::End EscapeRun::pause()
{
    decoder_.pause();
    pc_keys::Key key = {};
    if (decoder_.take(key))
        return end(End::key);
    return decoder_.in_key() ? End::none : end(End::report);
}

std::size_t drop_reports(char* line, std::size_t n)
{
    EscapeRun run;
    std::size_t kept = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char byte = static_cast<unsigned char>(line[i]);
        if (!run.begun()) {
            if (byte == control::escape) {
                run.begin(byte, -1);
                start = i;
            } else {
                line[kept++] = line[i];
            }
            continue;
        }
        bool belongs = true;
        const EscapeRun::End end = run.take(byte, belongs);
        if (end == EscapeRun::End::none)
            continue;
        const std::size_t stop = belongs ? i + 1 : i;
        if (end == EscapeRun::End::key) {
            std::memmove(line + kept, line + start, stop - start);
            kept += stop - start;
        }
        if (!belongs)
            --i; // the byte again, outside the run
    }
    // A line ended by the end key with a sequence begun: what it holds is kept.
    if (run.begun() && run.pause() != EscapeRun::End::report) {
        std::memmove(line + kept, line + start, n - start);
        kept += n - start;
    }
    return kept;
}

} // namespace pcdialoge
