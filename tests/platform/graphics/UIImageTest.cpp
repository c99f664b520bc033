/*
 * Checks that a pixel buffer becomes an image measured in points, and that sizes, strides or
 * scales that do not fit are refused.
 */
#include "platform/graphics/UIImage.h"

#include <gtest/gtest.h>

namespace {

TEST(UIImage, KeepsPixelsAndMeasuresInPoints)
{
    // Rows are 32 bytes, eight pixels, for an image six wide, so pixel (3, 1) starts at byte (1 *
    // 8 + 3) * 4 = 44.
    std::vector<std::uint8_t> pixels(8 * 2 * 4, 0);
    pixels[(1 * 8 + 3) * 4 + 0] = 0x30; // B
    pixels[(1 * 8 + 3) * 4 + 2] = 0x10; // R
    pixels[(1 * 8 + 3) * 4 + 3] = 0xff; // A
    auto image = UIImage::withPixels(6, 2, 32, pixels, 2);
    ASSERT_TRUE(image.ok()) << image.error().message;
    EXPECT_EQ((*image)->size(), CGSizeMake(3, 1));
    EXPECT_EQ((*image)->pixelAt(3, 1), 0xff100030u);
    // Column 6 is still inside the stride but past the width.
    EXPECT_EQ((*image)->pixelAt(6, 1), 0u);
    EXPECT_FALSE((*image)->isEmpty());
    EXPECT_TRUE(UIImage::empty()->isEmpty());
}

TEST(UIImage, RejectsBuffersThatDoNotHoldTheRows)
{
    EXPECT_FALSE(UIImage::withPixels(4, 4, 12, std::vector<std::uint8_t>(64), 1).ok());  // stride too short
    EXPECT_FALSE(UIImage::withPixels(4, 4, 16, std::vector<std::uint8_t>(63), 1).ok());  // buffer too short
    EXPECT_FALSE(UIImage::withPixels(-1, 4, 16, std::vector<std::uint8_t>(64), 1).ok());
    EXPECT_FALSE(UIImage::withPixels(4, 4, 16, std::vector<std::uint8_t>(64), 0).ok());
}

} // namespace
