#pragma once
// Finding the first byte of interest in a long text at memory speed: the XML reader
// and writer look through megabytes of Base64 for the few bytes that need more than a
// copy. The bytes are tested 64 at a time, sixteen to a vector of the compiler's
// vector extensions (plain SSE2 on x86-64, NEON on ARM), then sixteen at a time
// within the 64 that hold the first hit, and one by one only in a text's last few.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace nv::bytescan {

// Sixteen bytes; comparing one with a byte value gives a mask of sixteen answers.
using Block = unsigned char __attribute__((vector_size(16)));

// The place of the first of the 16 bytes at `data` for which `stops` holds, or 16.
// Each answer byte (0 or 0xFF) keeps one bit of its place within its half; adding up
// a half's eight bytes, by one multiplication, gathers them into one byte.
template <typename Stops>
std::size_t firstOf16(const char* data, Stops stops)
{
    Block block;
    std::memcpy(&block, data, 16);
    constexpr Block kPlaceBits = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
    const Block hits = std::bit_cast<Block>(stops(block)) & kPlaceBits;
    std::uint64_t halves[2];
    std::memcpy(halves, &hits, sizeof halves);
    constexpr std::uint64_t kSumOfBytes = 0x0101010101010101;
    const auto low = static_cast<unsigned>((halves[0] * kSumOfBytes) >> 56);
    const auto high = static_cast<unsigned>((halves[1] * kSumOfBytes) >> 56);
    const unsigned places = low | high << 8;
    return places == 0 ? 16 : static_cast<std::size_t>(std::countr_zero(places));
}

// Whether `stops` holds for any of the 64 bytes at `data`.
template <typename Stops>
bool anyOf64(const char* data, Stops stops)
{
    Block blocks[4];
    std::memcpy(blocks, data, 64);
    const auto hits = (stops(blocks[0]) | stops(blocks[1])) | (stops(blocks[2]) | stops(blocks[3]));
    std::uint64_t halves[2];
    std::memcpy(halves, &hits, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// The length of the leading run of `text` in which `stops` holds for no byte.
// `stops` is a generic function of a byte: called with a Block it answers with a
// mask, called with an unsigned char with a number, nonzero meaning "stop here".
// Write it with | rather than ||, which vectors do not have.
template <typename Stops>
std::size_t runBefore(std::string_view text, Stops stops)
{
    std::size_t at = 0;
    while (at + 64 <= text.size() && !anyOf64(text.data() + at, stops))
        at += 64;
    for (; at + 16 <= text.size(); at += 16)
        if (const std::size_t first = firstOf16(text.data() + at, stops); first < 16)
            return at + first;
    while (at < text.size() && !stops(static_cast<unsigned char>(text[at])))
        ++at;
    return at;
}

// The bytes read as signed: those from 0x80 on become negative.
inline signed char asSigned(unsigned char byte) { return static_cast<signed char>(byte); }
inline auto asSigned(Block bytes) { return std::bit_cast<signed char __attribute__((vector_size(16)))>(bytes); }

} // namespace nv::bytescan
