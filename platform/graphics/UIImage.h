#pragma once
// An immutable bitmap, held by std::shared_ptr<const UIImage>.
//
// Pixels are premultiplied 32-bit values in Cairo's ARGB32 layout: each pixel is a
// native-endian uint32 0xAARRGGBB (bytes B, G, R, A on little-endian machines), rows
// are `stride` bytes apart, and `scale` is pixels per point. A Cairo image surface can
// therefore be made over data() without converting anything.
//
// PNG and JPEG bytes decode into images; bytes that are not a complete image of
// either kind give no image at all (nullptr), never a partial one.

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Result.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class UIImage {
    struct ConstructionKey {};

public:
    // Takes the pixel rows as they are. The stride must hold a row (4 bytes a
    // pixel) and be a multiple of 4, the buffer must hold every row, the scale
    // must be positive.
    static nv::Result<std::shared_ptr<const UIImage>> withPixels(int width, int height, int stride,
                                                                 std::vector<std::uint8_t> pixels, double scale = 1);
    // The 0 x 0 image.
    static std::shared_ptr<const UIImage> empty();

    // Decodes PNG or JPEG bytes (recognised by their signature); nullptr when the
    // bytes are neither, or are damaged or truncated.
    static std::shared_ptr<const UIImage> imageWithData(std::span<const std::uint8_t> data, double scale = 1);
    // The same at 1/divisor of the stored pixel size, each side rounded up (divisor
    // 1, 2, 4 or 8): JPEG is decoded straight at that size, for a fraction of the
    // cost of a whole picture, PNG whole and then reduced. For thumbnails.
    static std::shared_ptr<const UIImage> reducedImageWithData(std::span<const std::uint8_t> data, int divisor,
                                                               double scale = 1);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }
    double scale() const { return m_scale; }
    const std::uint8_t* data() const { return m_pixels.data(); }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    // The size in points.
    CGSize size() const { return {m_width / m_scale, m_height / m_scale}; }

    // The pixel at (x, y) as 0xAARRGGBB, premultiplied; 0 outside the image.
    std::uint32_t pixelAt(int x, int y) const;

    UIImage(ConstructionKey, int width, int height, int stride, std::vector<std::uint8_t> pixels, double scale);

private:
    int m_width;
    int m_height;
    int m_stride;
    double m_scale;
    std::vector<std::uint8_t> m_pixels;
};

// The image as PNG file bytes, alpha kept (not premultiplied, as PNG stores it).
nv::Result<nv::Bytes> UIImagePNGRepresentation(const UIImage& image);

// The image as JPEG file bytes. compressionQuality runs from 0 (smallest file) to
// 1 (best quality). JPEG has no alpha: transparent areas come out as if drawn over
// black.
nv::Result<nv::Bytes> UIImageJPEGRepresentation(const UIImage& image, double compressionQuality);
