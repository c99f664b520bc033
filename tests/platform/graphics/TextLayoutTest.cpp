#include "platform/graphics/FontSetup.h"
#include "platform/graphics/TextLayout.h"

#include <gtest/gtest.h>

#include <cairo.h>

namespace {

using namespace nv::typeset;

TEST(Fonts, PinnedFaceIsSelected)
{
    auto result = nv::fonts::check();
    ASSERT_TRUE(result.ok()) << result.error().message;
}

TEST(TextLayout, ChineseCharactersAreOneEmWide)
{
    // Sizes are absolute pixel sizes in points: a full-width character of a 20 pt
    // font is 20 points wide, not the 26.7 of a 96-dpi point size.
    EXPECT_DOUBLE_EQ(lineWidth("中文", UIFont::systemFontOfSize(20)), 40);
    EXPECT_DOUBLE_EQ(lineWidth("，。", UIFont::systemFontOfSize(10)), 20);
}

TEST(TextLayout, MeasurementsScaleLinearlyWithTheSize)
{
    const char* text = "Hello, 世界! 0123";
    CGFloat small = lineWidth(text, UIFont::systemFontOfSize(14));
    EXPECT_NEAR(lineWidth(text, UIFont::systemFontOfSize(42)), 3 * small, 0.01);
    EXPECT_NEAR(lineHeight(UIFont::systemFontOfSize(42)), 3 * lineHeight(UIFont::systemFontOfSize(14)), 0.01);
    EXPECT_GT(lineHeight(UIFont::systemFontOfSize(17)), 17);
    EXPECT_LT(lineHeight(UIFont::systemFontOfSize(17)), 17 * 1.4);
}

TEST(TextLayout, WrapsAtTheGivenWidth)
{
    UIFont font = UIFont::systemFontOfSize(20);
    CGFloat line = lineHeight(font);
    struct Case {
        const char* text;
        CGFloat width;
        long lines;
        CGFloat expectedLines;
    } cases[] = {
        {"一二三四五六七八九十", 100, 0, 2},  // five characters a line
        {"一二三四五六七八九十", 99, 0, 3},   // four a line
        {"一二三四五六七八九十", 100, 1, 1},  // limited to one line
        {"一二三四五六七八九十", 0, 0, 1},    // no wrapping width
        {"第一行\n第二行", 500, 0, 2},        // explicit line break
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(c.width);
        CGSize size = textSize(c.text, font, c.width, c.lines);
        EXPECT_NEAR(size.height, c.expectedLines * line, 0.01);
        if (c.width > 0) {
            EXPECT_LE(size.width, c.width);
        }
    }
    EXPECT_DOUBLE_EQ(wrappedHeight("一二三四五六七八九十", font, 100), textSize("一二三四五六七八九十", font, 100).height);
    EXPECT_DOUBLE_EQ(textSize("", font, 100).width, 0);
}

// The horizontal extent of the dark pixels of a white image, in pixels.
std::pair<int, int> inkColumns(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int first = width, last = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (data[y * stride + x * 4] < 128) { // blue channel of a dark pixel
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

std::pair<int, int> drawnInk(double scale, NSTextAlignment alignment)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(200 * scale), int(40 * scale));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgb(cr, 0, 0, 0);
    drawText(cr, "中文字", UIFont::systemFontOfSize(20), CGRectMake(0, 0, 200, 40), alignment, 1);
    cairo_destroy(cr);
    auto ink = inkColumns(surface);
    cairo_surface_destroy(surface);
    return ink;
}

TEST(TextLayout, DrawingFollowsAlignmentAndScale)
{
    // Three 20-point characters, 60 points in all, inside a 200-point box.
    auto left = drawnInk(1, NSTextAlignment::Left);
    auto centre = drawnInk(1, NSTextAlignment::Center);
    auto right = drawnInk(1, NSTextAlignment::Right);
    EXPECT_LT(left.first, 5);
    EXPECT_NEAR((centre.first + centre.second) / 2.0, 100, 4);
    EXPECT_GT(right.second, 195);
    EXPECT_LE(right.second, 200);
    // The same text at scale 3 covers three times the pixels.
    auto tripled = drawnInk(3, NSTextAlignment::Center);
    EXPECT_NEAR(tripled.first, 3 * centre.first, 4);
    EXPECT_NEAR(tripled.second, 3 * centre.second, 4);
}

} // namespace
