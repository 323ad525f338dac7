// UTF-16 text, as Windows tools write files (Notepad, PowerShell's `>`),
// turned into the UTF-8 that the rest of the layer reads, a piece at a time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pcdialoge::utf16 {

class Decoder {
public:
    constexpr explicit Decoder(bool big_endian = false) : big_endian_(big_endian) {}

    // Converts n bytes of UTF-16 into UTF-8 at out and returns the count
    // written; a unit or a pair cut off at the end waits for the next call.
    // It writes at most 3n/2 + 6 bytes. out may lie in the same buffer before
    // in, by n/2 + 8 bytes or more: no unit is overwritten before it is read.
    std::size_t convert(const unsigned char* in, std::size_t n, unsigned char* out);

    // The bytes taken but not yet converted: an odd byte, a lead surrogate.
    std::size_t unconverted() const { return (has_odd_ ? 1 : 0) + (lead_ != 0 ? 2 : 0); }

private:
    bool big_endian_;
    bool has_odd_ = false;
    unsigned char odd_ = 0;
    std::uint16_t lead_ = 0; // a lead surrogate waiting for its trail
};

// The length in UTF-16 bytes of the UTF-8 text p[0..n).
std::size_t size_in_utf16(const unsigned char* p, std::size_t n);

} // namespace pcdialoge::utf16
