/*
 * Builds images from raw rows or from encoded bytes, and hands encoding to the codecs. Encoded
 * bytes are matched by signature, decoded to a Bitmap and then passed through withPixels, so
 * decoded pictures meet the same layout rules as raw ones. The pixels are held as const once
 * built, and pixelAt relies on the checks made there.
 */
#include "platform/graphics/UIImage.h"

#include "platform/graphics/ImageCodecs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

// Checks nothing itself; withPixels does that before calling. It is public so that make_shared can
// reach it, with the key marking it as internal.
UIImage::UIImage(ConstructionKey, int width, int height, int stride, std::vector<std::uint8_t> pixels, double scale)
    : m_width(width)
    , m_height(height)
    , m_stride(stride)
    , m_scale(scale)
    , m_pixels(std::move(pixels))
{
}

nv::Result<std::shared_ptr<const UIImage>> UIImage::withPixels(int width, int height, int stride,
                                                               std::vector<std::uint8_t> pixels, double scale)
{
    const auto size = std::to_string(width) + " x " + std::to_string(height);
    if (width < 0 || height < 0)
        return nv::Error{"image: negative size " + size};
    // The 4L widens the product before it is compared. For width 3, stride 12 or 16 passes, 8 is
    // too short and 14 is not a multiple of 4. Negative values must be refused by here, since the
    // size_t casts below would turn them into huge numbers.
    if (stride < 0 || static_cast<long>(stride) < 4L * width || stride % 4 != 0)
        return nv::Error{"image: stride " + std::to_string(stride) + " cannot hold a row of a " + size + " image"};
    if (pixels.size() < static_cast<size_t>(stride) * static_cast<size_t>(height))
        return nv::Error{"image: " + std::to_string(pixels.size()) + " bytes cannot hold the rows of a " + size
                         + " image with stride " + std::to_string(stride)};
    // Written as !(scale > 0) so that NaN fails too; size() divides by this value.
    if (!(scale > 0) || !std::isfinite(scale))
        return nv::Error{"image: scale must be a positive number"};
    return std::shared_ptr<const UIImage>(
        std::make_shared<const UIImage>(ConstructionKey{}, width, height, stride, std::move(pixels), scale));
}

std::shared_ptr<const UIImage> UIImage::empty()
{
    return std::make_shared<const UIImage>(ConstructionKey{}, 0, 0, 0, std::vector<std::uint8_t>{}, 1);
}

std::shared_ptr<const UIImage> UIImage::imageWithData(std::span<const std::uint8_t> data, double scale)
{
    return reducedImageWithData(data, 1, scale);
}

std::shared_ptr<const UIImage> UIImage::reducedImageWithData(std::span<const std::uint8_t> data, int divisor, double scale)
{
    // Checked before the format is known, because the PNG branch would otherwise accept a divisor
    // such as 0 and ignore it.
    if (divisor != 1 && divisor != 2 && divisor != 4 && divisor != 8)
        return nullptr;
    std::optional<nv::imagecodecs::Bitmap> bitmap;
    if (nv::imagecodecs::looksLikePng(data)) {
        // The codec's size limit applies to the whole stored picture, so a large divisor does not
        // let a bigger PNG through.
        bitmap = nv::imagecodecs::decodePng(data);
        if (bitmap && divisor > 1)
            bitmap = nv::imagecodecs::reduced(*bitmap, divisor);
    } else if (nv::imagecodecs::looksLikeJpeg(data)) {
        bitmap = nv::imagecodecs::decodeJpeg(data, divisor);
    }
    if (!bitmap)
        return nullptr;
    // Bitmaps have no row padding, so the stride is width * 4. An invalid scale fails here and
    // also ends as nullptr.
    auto image = withPixels(bitmap->width, bitmap->height, bitmap->width * 4, std::move(bitmap->pixels), scale);
    return image ? std::move(image).value() : nullptr;
}

std::uint32_t UIImage::pixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    std::uint32_t pixel;
    // Steps by stride, not width, to skip row padding: with stride 16, pixel (2, 1) starts at byte
    // 16 + 8 = 24.
    std::memcpy(&pixel, m_pixels.data() + static_cast<size_t>(y) * m_stride + static_cast<size_t>(x) * 4, 4);
    return pixel;
}

nv::Result<nv::Bytes> UIImagePNGRepresentation(const UIImage& image)
{
    return nv::imagecodecs::encodePng(image);
}

nv::Result<nv::Bytes> UIImageJPEGRepresentation(const UIImage& image, double compressionQuality)
{
    // The platform's 0...1 quality maps onto the codec's 1...100 scale.
    double quality = std::isnan(compressionQuality) ? 0 : compressionQuality;
    // NaN has already become 0, since clamp would pass it on to lround. 0.854 gives 85, and 0.004
    // rounds to 0, which the next line raises to 1.
    int codecQuality = static_cast<int>(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    return nv::imagecodecs::encodeJpeg(image, std::max(codecQuality, 1));
}
