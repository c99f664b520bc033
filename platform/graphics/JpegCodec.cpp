#include "platform/graphics/ImageCodecs.h"
#include "platform/graphics/UIImage.h"

#include <turbojpeg.h>

#include <bit>
#include <memory>
#include <string>

namespace nv::imagecodecs {
namespace {

constexpr int kNativeArgb32 = std::endian::native == std::endian::little ? TJPF_BGRA : TJPF_ARGB;

struct HandleDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleDeleter>;

struct BufferDeleter {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

} // namespace

bool looksLikeJpeg(std::span<const std::uint8_t> data)
{
    return data.size() >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
}

std::optional<Bitmap> decodeJpeg(std::span<const std::uint8_t> data, int divisor)
{
    if (divisor != 1 && divisor != 2 && divisor != 4 && divisor != 8)
        return std::nullopt;
    Handle handle(tjInitDecompress());
    if (!handle || data.size() > 0xffffffffUL)
        return std::nullopt;
    const auto size = static_cast<unsigned long>(data.size());
    // The header call can succeed on junk without setting the size, so start from 0.
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle.get(), data.data(), size, &width, &height, &subsampling, &colorspace) != 0)
        return std::nullopt;
    if (!isAcceptableSize(width, height))
        return std::nullopt;
    const tjscalingfactor factor{1, divisor};
    Bitmap bitmap;
    bitmap.width = TJSCALED(width, factor);
    bitmap.height = TJSCALED(height, factor);
    bitmap.pixels.resize(static_cast<size_t>(bitmap.width) * bitmap.height * 4);
    // Stop on warnings too: a truncated file only warns, and would decode half grey.
    if (tjDecompress2(handle.get(), data.data(), size, bitmap.pixels.data(), bitmap.width, bitmap.width * 4,
                      bitmap.height, kNativeArgb32, TJFLAG_STOPONWARNING)
        != 0)
        return std::nullopt;
    return bitmap; // JPEG is opaque: the decoder set every alpha to 255, already premultiplied
}

Result<Bytes> encodeJpeg(const UIImage& image, int quality)
{
    return encodeJpeg(PixelRows{image.data(), image.width(), image.height(), image.stride()}, quality);
}

Result<Bytes> encodeJpeg(PixelRows image, int quality)
{
    if (!image.data || image.width <= 0 || image.height <= 0)
        return Error{"JPEG: cannot encode an empty image"};
    Handle handle(tjInitCompress());
    if (!handle)
        return Error{std::string("JPEG: cannot start the encoder: ") + tjGetErrorStr2(nullptr)};
    // The colour bytes of premultiplied pixels are the image drawn over black, which
    // is what an opaque format should hold; the encoder ignores the alpha byte.
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    int failed = tjCompress2(handle.get(), image.data, image.width, image.stride, image.height, kNativeArgb32,
                             &output, &outputSize, TJSAMP_420, quality, 0);
    std::unique_ptr<unsigned char, BufferDeleter> owned(output);
    if (failed)
        return Error{std::string("JPEG: cannot encode: ") + tjGetErrorStr2(handle.get())};
    return Bytes(output, output + outputSize);
}

} // namespace nv::imagecodecs
