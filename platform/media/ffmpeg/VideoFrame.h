#pragma once
// One converted picture, or the part of it that shows: 32-bit pixels, premultiplied
// alpha, in Cairo's ARGB32 native order (B, G, R, A bytes on little-endian
// machines), rows of `stride` bytes.

#include <cstdint>
#include <memory>

namespace nv::media {

// Releases pixel memory taken from FFmpeg's aligned allocator.
struct PixelBufferFreer {
    void operator()(uint8_t* pixels) const;
};

struct VideoFrame {
    int left = 0; // where these pixels lie in the whole scaled picture
    int top = 0;
    int width = 0;
    int height = 0;
    int stride = 0;
    std::unique_ptr<uint8_t, PixelBufferFreer> pixels;
};

} // namespace nv::media
