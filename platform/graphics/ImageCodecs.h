#pragma once
// The PNG and JPEG codecs behind UIImage. Decoders fill premultiplied native ARGB32
// rows (stride = width * 4) and return nullopt for anything that is not a complete
// image; encoders take a UIImage.

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class UIImage;

namespace nv::imagecodecs {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // premultiplied native ARGB32, stride width * 4
};

// Largest image the decoders accept, so that a forged header cannot make us
// allocate gigabytes: 16384 pixels a side and 64 M pixels in all.
bool isAcceptableSize(long width, long height);

bool looksLikePng(std::span<const std::uint8_t> data);
bool looksLikeJpeg(std::span<const std::uint8_t> data);

// Rows of premultiplied native ARGB32 pixels owned by someone else.
struct PixelRows {
    const std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

std::optional<Bitmap> decodePng(std::span<const std::uint8_t> data);
// With a divisor of 2, 4 or 8 the picture is decoded straight at that fraction of
// its size (each side rounded up), for a fraction of the cost of a whole decode.
std::optional<Bitmap> decodeJpeg(std::span<const std::uint8_t> data, int divisor = 1);

// Each side divided by the divisor (rounded up), every pixel the average of the
// block it stands for.
Bitmap reduced(const Bitmap& bitmap, int divisor);

Result<Bytes> encodePng(const UIImage& image);
Result<Bytes> encodeJpeg(PixelRows pixels, int quality /* 1 ... 100 */);
Result<Bytes> encodeJpeg(const UIImage& image, int quality /* 1 ... 100 */);

// Premultiplied <-> straight alpha, in place, over native ARGB32 pixels.
void premultiply(std::span<std::uint8_t> argb32);
void unpremultiply(std::span<std::uint8_t> argb32);

} // namespace nv::imagecodecs
