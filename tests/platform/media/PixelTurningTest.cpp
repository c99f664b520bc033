/*
 * Checks turnPixels() on pictures whose pixels are numbered, so that each pixel can be followed to
 * its new place. Small pictures are compared with rows written out by hand, larger ones by
 * combining turns that must cancel out or add up.
 */
#include "platform/media/ffmpeg/PixelTurning.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using nv::media::turnPixels;

// Pixels held as one 32-bit number each, rows padded past their width.
struct Picture {
    int width, height, stride;
    std::vector<uint8_t> bytes;

    // The 12 spare bytes per row make stride differ from width * 4, so code that mixes up the two
    // puts pixels in the wrong place.
    Picture(int w, int h) : width(w), height(h), stride(w * 4 + 12), bytes(size_t(stride) * h, 0xEE) {}
    uint32_t at(int x, int y) const
    {
        uint32_t value;
        std::memcpy(&value, bytes.data() + y * stride + x * 4, 4);
        return value;
    }
    void set(int x, int y, uint32_t value) { std::memcpy(bytes.data() + y * stride + x * 4, &value, 4); }
    std::vector<uint32_t> rows() const
    {
        std::vector<uint32_t> values;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                values.push_back(at(x, y));
        return values;
    }
};

Picture numbered(int width, int height)
{
    Picture picture(width, height);
    // Numbers start at 1 and do not repeat, so a lost or doubled pixel shows up.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.set(x, y, uint32_t(y * width + x + 1));
    return picture;
}

Picture turned(const Picture& source, int quarterTurns)
{
    // An odd number of quarter turns exchanges width and height.
    const bool swapped = quarterTurns % 2 != 0;
    Picture target(swapped ? source.height : source.width, swapped ? source.width : source.height);
    turnPixels(source.bytes.data(), source.width, source.height, source.stride, quarterTurns, target.bytes.data(), target.stride);
    return target;
}

TEST(PixelTurning, EachQuarterTurnPutsEveryPixelInItsPlace)
{
    // 1 2 3
    // 4 5 6
    const Picture source = numbered(3, 2);
    struct Case { int turns; int width; std::vector<uint32_t> rows; };
    // One turn is clockwise: the left column, 1 over 4, becomes the top row 4 1.
    const Case cases[] = {
        {1, 2, {4, 1, 5, 2, 6, 3}},
        {2, 3, {6, 5, 4, 3, 2, 1}},
        {3, 2, {3, 6, 2, 5, 1, 4}},
    };
    for (const auto& c : cases) {
        const Picture result = turned(source, c.turns);
        EXPECT_EQ(result.width, c.width) << c.turns;
        EXPECT_EQ(result.rows(), c.rows) << c.turns;
    }
}

TEST(PixelTurning, PicturesLargerThanATileComeBackWhole)
{
    // Sizes that leave partial tiles on every side.
    const Picture source = numbered(130, 67);
    // One and three quarter turns make a full circle.
    EXPECT_EQ(turned(turned(source, 1), 3).rows(), source.rows());
    EXPECT_EQ(turned(turned(source, 1), 1).rows(), turned(source, 2).rows());
    EXPECT_EQ(turned(turned(source, 2), 2).rows(), source.rows());
}

} // namespace
