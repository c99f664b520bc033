#pragma once
// An immutable bitmap: premultiplied 32-bit pixels in Cairo's ARGB32 order (native
// endian: B, G, R, A bytes on little-endian machines), `stride` bytes per row, and a
// scale (pixels per point). Held by std::shared_ptr<const UIImage>. The empty image
// (0 × 0) is what an undecodable picture shows.

#include "platform/foundation/Result.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class UIImage {
public:
    // Takes the pixel rows as they are; the stride must hold a row (4 bytes a pixel)
    // and the buffer every row.
    static nv::Result<std::shared_ptr<const UIImage>> withPixels(int width, int height, int stride,
                                                             std::vector<std::uint8_t> pixels, double scale = 1);
    static std::shared_ptr<const UIImage> empty();

    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }
    double scale() const { return m_scale; }
    const std::uint8_t* data() const { return m_pixels.data(); }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    // The size in points.
    CGSize size() const { return {m_width / m_scale, m_height / m_scale}; }

    // The pixel at (x, y) as 0xAARRGGBB, premultiplied.
    std::uint32_t pixelAt(int x, int y) const;

    UIImage(int width, int height, int stride, std::vector<std::uint8_t> pixels, double scale);

private:
    int m_width;
    int m_height;
    int m_stride;
    double m_scale;
    std::vector<std::uint8_t> m_pixels;
};
