#pragma once
// Finding the first byte of interest in a long text at memory speed: the XML reader
// and writer look through megabytes of Base64 for the few bytes that need more than a
// copy. The bytes are tested sixteen at a time with the compiler's vector extensions
// (plain SSE2 on x86-64, NEON on ARM), then one by one within the block that holds
// the first hit.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace nv::bytescan {

// Sixteen bytes; comparing one with a byte value gives a mask of sixteen answers.
using Block = unsigned char __attribute__((vector_size(16)));

// The length of the leading run of `text` in which `stops` holds for no byte.
// `stops` is a generic function of a byte: called with a Block it answers with a
// mask, called with an unsigned char with a number, nonzero meaning "stop here".
// Write it with | rather than ||, which vectors do not have.
template <typename Stops>
std::size_t runBefore(std::string_view text, Stops stops)
{
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        Block first, second;
        std::memcpy(&first, data + at, 16);
        std::memcpy(&second, data + at + 16, 16);
        const auto hits = stops(first) | stops(second);
        std::uint64_t halves[2];
        static_assert(sizeof hits == sizeof halves);
        std::memcpy(halves, &hits, sizeof halves);
        if ((halves[0] | halves[1]) != 0)
            break;
    }
    while (at < size && !stops(static_cast<unsigned char>(data[at])))
        ++at;
    return at;
}

} // namespace nv::bytescan
