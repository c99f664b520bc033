/*
 * Converts between PNG bytes and premultiplied native-endian pixels through libpng's simplified
 * API. Decoding reads the header, checks the size, and only then allocates, reads the pixels and
 * premultiplies them. Encoding goes the other way: it packs the rows, undoes the premultiplication
 * and writes to memory.
 */
#include "platform/graphics/ImageCodecs.h"
#include "platform/graphics/UIImage.h"

#include <png.h>

#include <bit>
#include <cstring>

namespace nv::imagecodecs {
namespace {

// libpng's simplified API names formats by memory order; Cairo's ARGB32 is a native
// uint32, so its memory order depends on the machine.
constexpr png_uint_32 kNativeArgb32 = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

// Frees libpng's state on every return path, early failures included. Copying is deleted because
// two copies would free the same state. libpng refuses the struct unless the version is set first.
struct PngImage {
    png_image image{};
    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

} // namespace

bool looksLikePng(std::span<const std::uint8_t> data)
{
    return data.size() >= 8 && png_sig_cmp(data.data(), 0, 8) == 0;
}

std::optional<Bitmap> decodePng(std::span<const std::uint8_t> data)
{
    PngImage png;
    if (!png_image_begin_read_from_memory(&png.image, data.data(), data.size()))
        return std::nullopt;
    if (!isAcceptableSize(png.image.width, png.image.height))
        return std::nullopt;
    // Set after the header read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
    // which depends on it: 3 x 2 pixels need 3 * 4 * 2 = 24 bytes.
    png.image.format = kNativeArgb32;
    Bitmap bitmap;
    bitmap.width = static_cast<int>(png.image.width);
    bitmap.height = static_cast<int>(png.image.height);
    bitmap.pixels.resize(PNG_IMAGE_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, bitmap.pixels.data(), bitmap.width * 4, nullptr))
        return std::nullopt;
    premultiply(bitmap.pixels);
    return bitmap;
}

Result<Bytes> encodePng(const UIImage& image)
{
    if (image.isEmpty())
        return Error{"PNG: cannot encode an empty image"};
    // PNG stores straight alpha: copy the rows without their padding and undo the
    // premultiplication.
    const size_t rowBytes = static_cast<size_t>(image.width()) * 4;
    std::vector<std::uint8_t> straight(rowBytes * image.height());
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(straight.data() + rowBytes * y, image.data() + static_cast<size_t>(image.stride()) * y, rowBytes);
    unpremultiply(straight);

    PngImage png;
    png.image.width = static_cast<png_uint_32>(image.width());
    png.image.height = static_cast<png_uint_32>(image.height());
    png.image.format = kNativeArgb32;
    png_alloc_size_t size = 0;
    // Without a buffer this call only works out the size needed; the second call writes the file.
    if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, straight.data(), static_cast<png_int_32>(rowBytes), nullptr))
        return Error{std::string("PNG: cannot encode: ") + png.image.message};
    Bytes bytes(size);
    if (!png_image_write_to_memory(&png.image, bytes.data(), &size, 0, straight.data(), static_cast<png_int_32>(rowBytes), nullptr))
        return Error{std::string("PNG: cannot encode: ") + png.image.message};
    // The second call sets size to the bytes really written.
    bytes.resize(size);
    return bytes;
}

} // namespace nv::imagecodecs
