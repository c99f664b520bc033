#include "platform/graphics/Drawing.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct Canvas {
    cairo_surface_t* surface;
    cairo_t* cr;
    Canvas(int w, int h)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h))
        , cr(cairo_create(surface))
    {
        cairo_set_source_rgb(cr, 1, 0, 0);
    }
    ~Canvas()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    uint8_t alphaAt(int x, int y)
    {
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        return data[y * cairo_image_surface_get_stride(surface) + x * 4 + 3];
    }
};

TEST(Drawing, RoundedRectangleLeavesTheCornersOut)
{
    Canvas c(100, 100);
    nv::draw::roundedRectPath(c.cr, CGRectMake(0, 0, 100, 60), 20);
    cairo_fill(c.cr);
    EXPECT_EQ(c.alphaAt(1, 1), 0);
    EXPECT_EQ(c.alphaAt(98, 58), 0);
    EXPECT_EQ(c.alphaAt(50, 1), 255);
    EXPECT_EQ(c.alphaAt(1, 30), 255);
    EXPECT_EQ(c.alphaAt(50, 70), 0);
}

TEST(Drawing, RadiusIsClampedToHalfTheShorterSide)
{
    Canvas c(100, 100);
    nv::draw::roundedRectPath(c.cr, CGRectMake(0, 0, 100, 40), 500); // a capsule
    cairo_fill(c.cr);
    EXPECT_EQ(c.alphaAt(50, 20), 255);
    EXPECT_EQ(c.alphaAt(1, 20), 255);
    EXPECT_EQ(c.alphaAt(2, 2), 0);
}

TEST(Drawing, BorderRunsInsideTheEdge)
{
    Canvas c(100, 100);
    nv::draw::fillInsideBorder(c.cr, CGRectMake(10, 10, 80, 80), 0, 5);
    EXPECT_EQ(c.alphaAt(9, 50), 0);
    EXPECT_EQ(c.alphaAt(10, 50), 255);
    EXPECT_EQ(c.alphaAt(14, 50), 255);
    EXPECT_EQ(c.alphaAt(15, 50), 0);
    EXPECT_EQ(c.alphaAt(50, 50), 0);
}

TEST(Drawing, BlurSpreadsAndKeepsTheAmountOfInk)
{
    Canvas c(60, 60);
    cairo_rectangle(c.cr, 20, 20, 20, 20);
    cairo_fill(c.cr);
    auto total = [&] {
        long sum = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                sum += c.alphaAt(x, y);
        return sum;
    };
    long before = total();
    nv::draw::blurImageSurface(c.surface, 4);
    EXPECT_NEAR(double(total()), double(before), before * 0.02);
    EXPECT_GT(c.alphaAt(16, 30), 0);        // ink reaches outside the square
    EXPECT_LT(c.alphaAt(20, 30), 255);      // the edge softened
    EXPECT_GT(c.alphaAt(20, 30), 64);
    EXPECT_GE(c.alphaAt(30, 30), 250);      // the middle stays nearly solid
    EXPECT_EQ(c.alphaAt(2, 2), 0);
}

} // namespace
