/*
 * Computes an opaque picture from the pixel coordinates alone, so the same size gives the same
 * bytes on every run, and moves the buffer into a UIImage.
 */
#include "tests/support/GradientPicture.h"

#include <cstdint>
#include <vector>

namespace nv::test {

std::shared_ptr<const UIImage> gradientPicture(int width, int height)
{
    // Four bytes per pixel with no padding between rows, matching the stride of width * 4 given
    // below.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            // x stays below width, so full red is never reached: a width of 4 gives 0, 63, 127 and
            // 191.
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>(y * 255 / height);
            p[2] = static_cast<std::uint8_t>((x ^ y) & 0xff);
            p[3] = 255;
        }
    return UIImage::withPixels(width, height, width * 4, std::move(pixels)).value();
}

} // namespace nv::test
