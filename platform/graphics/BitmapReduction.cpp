/*
 * Shrinks a bitmap by a whole divisor: each output pixel is the rounded mean, channel by channel,
 * of the source block it covers. A divisor of 1 or less gives back an unchanged copy.
 */
#include "platform/graphics/ImageCodecs.h"

#include <algorithm>
#include <cstdint>

namespace nv::imagecodecs {

Bitmap reduced(const Bitmap& bitmap, int divisor)
{
    if (divisor <= 1)
        return bitmap;
    Bitmap result;
    // Rounding up gives a partial last block its own pixel: 10 columns by a divisor of 4 make (10
    // + 3) / 4 = 3, the last covering only columns 8 and 9.
    result.width = (bitmap.width + divisor - 1) / divisor;
    result.height = (bitmap.height + divisor - 1) / divisor;
    result.pixels.resize(static_cast<size_t>(result.width) * result.height * 4);
    for (int y = 0; y < result.height; ++y) {
        const int top = y * divisor;
        const int bottom = std::min(top + divisor, bitmap.height);
        for (int x = 0; x < result.width; ++x) {
            const int left = x * divisor;
            const int right = std::min(left + divisor, bitmap.width);
            // Premultiplied channels average correctly byte by byte, alpha included.
            uint32_t sums[4] = {0, 0, 0, 0};
            for (int row = top; row < bottom; ++row) {
                const uint8_t* pixel = bitmap.pixels.data() + (static_cast<size_t>(row) * bitmap.width + left) * 4;
                for (int column = left; column < right; ++column, pixel += 4)
                    for (int channel = 0; channel < 4; ++channel)
                        sums[channel] += pixel[channel];
            }
            // Counts the pixels really summed, so cut edge blocks do not darken. Adding half of it
            // rounds to nearest: a sum of 7 over 4 pixels gives 9 / 4 = 2.
            const uint32_t count = static_cast<uint32_t>((bottom - top) * (right - left));
            uint8_t* out = result.pixels.data() + (static_cast<size_t>(y) * result.width + x) * 4;
            for (int channel = 0; channel < 4; ++channel)
                out[channel] = static_cast<uint8_t>((sums[channel] + count / 2) / count);
        }
    }
    return result;
}

} // namespace nv::imagecodecs
