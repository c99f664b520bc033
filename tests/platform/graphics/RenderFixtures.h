#pragma once
// Small helpers of the rendering tests: made-up pictures and pixel reading.

#include "platform/graphics/UIImage.h"

#include <cairo.h>

#include <cstdint>
#include <memory>

namespace nv::test {

struct Rgba {
    int r, g, b, a;
};

// The pixel of an ARGB32 surface, channels as stored (premultiplied).
inline Rgba pixelAt(cairo_surface_t* surface, int x, int y)
{
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface) + x * 4);
    return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff), int(p >> 24)};
}

// A picture whose quarters differ (red, green, blue, white clockwise from the top
// left) with a dark diagonal, so placement, scaling and orientation all show.
inline std::shared_ptr<const UIImage> quarteredImage(int width, int height, double scale = 1)
{
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool right = x >= width / 2, bottom = y >= height / 2;
            std::uint32_t colour = !bottom ? (right ? 0xff00c000u : 0xffe00000u) : (right ? 0xffffffffu : 0xff0000e0u);
            if (std::abs(x * height - y * width) < width + height)
                colour = 0xff202020u;
            std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = colour & 0xff;
            p[1] = (colour >> 8) & 0xff;
            p[2] = (colour >> 16) & 0xff;
            p[3] = colour >> 24;
        }
    return UIImage::withPixels(width, height, width * 4, std::move(pixels), scale).value();
}

} // namespace nv::test
