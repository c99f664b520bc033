/*
 * Bounds picture sizes and converts pixel buffers in place between straight and premultiplied
 * alpha. Both conversions go through forEachPixel and take alpha by value, so only the colours
 * change.
 */
#include "platform/graphics/ImageCodecs.h"

#include <cstring>

namespace nv::imagecodecs {
namespace {

template <typename Change>
void forEachPixel(std::span<std::uint8_t> argb32, Change change)
{
    for (size_t offset = 0; offset + 4 <= argb32.size(); offset += 4) {
        std::uint32_t pixel;
        std::memcpy(&pixel, argb32.data() + offset, 4);
        std::uint32_t a = pixel >> 24;
        std::uint32_t r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
        change(a, r, g, b);
        pixel = (a << 24) | (r << 16) | (g << 8) | b;
        std::memcpy(argb32.data() + offset, &pixel, 4);
    }
}

// Rounded c * a / 255 and c * 255 / a in integers. Unpremultiplying a premultiplied
// value and premultiplying again gives the value back exactly.
std::uint32_t multiply(std::uint32_t c, std::uint32_t a) { return (c * a + 127) / 255; }
// Needs a > 0. With a = 128, 200 premultiplies to 100, comes back as 199 and premultiplies to 100
// again. The cap matters when c exceeds a: 200 with a = 100 gives 510, stored as 255.
std::uint32_t divide(std::uint32_t c, std::uint32_t a) { return std::min<std::uint32_t>((c * 255 + a / 2) / a, 255); }

} // namespace

bool isAcceptableSize(long width, long height)
{
    // The side limits are tested first, so the product is at most 2^28 and fits a long. 16384 x
    // 4096 is exactly the limit.
    return width > 0 && height > 0 && width <= 16384 && height <= 16384 && width * height <= 64L * 1024 * 1024;
}

void premultiply(std::span<std::uint8_t> argb32)
{
    forEachPixel(argb32, [](std::uint32_t a, std::uint32_t& r, std::uint32_t& g, std::uint32_t& b) {
        if (a == 255)
            return;
        r = multiply(r, a);
        g = multiply(g, a);
        b = multiply(b, a);
    });
}

void unpremultiply(std::span<std::uint8_t> argb32)
{
    forEachPixel(argb32, [](std::uint32_t a, std::uint32_t& r, std::uint32_t& g, std::uint32_t& b) {
        if (a == 255)
            return;
        // Keeps a zero alpha away from the division in divide.
        if (a == 0) {
            r = g = b = 0;
            return;
        }
        r = divide(r, a);
        g = divide(g, a);
        b = divide(b, a);
    });
}

} // namespace nv::imagecodecs
