/*
 * Fills a picture with random colours and encodes it as JPEG at quality 90; noise compresses
 * badly, so the result stays large.
 */
#include "tests/support/NoisyJpeg.h"

#include "platform/graphics/ImageCodecs.h"
#include "platform/graphics/UIImage.h"

#include <cstdint>
#include <random>
#include <vector>

namespace nv::test {

nv::Bytes megabyteJpeg()
{
    const int width = 1200, height = 900;
    std::vector<std::uint8_t> pixels(size_t(width) * height * 4);
    // The fixed seed repeats the same 1200 * 900 * 4 = 4320000 pixel bytes each run.
    std::mt19937 random(7);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = random() & 0xff;
        pixels[i + 1] = random() & 0xff;
        pixels[i + 2] = random() & 0xff;
        pixels[i + 3] = 0xff;
    }
    const auto image = UIImage::withPixels(width, height, width * 4, std::move(pixels));
    return *nv::imagecodecs::encodeJpeg(**image, 90);
}

} // namespace nv::test
