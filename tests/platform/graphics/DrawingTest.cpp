#include "platform/graphics/Drawing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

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

// Draws the shadow of a square in a 14-point extent at scale 2, with its top left
// corner at (x, y) points.
void squareShadow(Canvas& c, nv::draw::KeptShadow* kept, double x, double y, double side, std::string_view shape)
{
    cairo_save(c.cr);
    cairo_set_operator(c.cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(c.cr);
    cairo_restore(c.cr);
    cairo_save(c.cr);
    cairo_scale(c.cr, 2, 2);
    cairo_translate(c.cr, x, y);
    const CGRect extent = CGRectMake(0, 0, 14, 14);
    const auto square = [&](cairo_t* target) {
        cairo_rectangle(target, 0, 0, side, side);
        cairo_fill(target);
    };
    if (kept)
        kept->draw(c.cr, extent, 0, 0, 0, 0.5, {1, 2}, 4, shape, square);
    else
        nv::draw::drawShadow(c.cr, extent, 0, 0, 0, 0.5, {1, 2}, 4, square);
    cairo_restore(c.cr);
    cairo_surface_flush(c.surface);
}

bool samePixels(Canvas& a, Canvas& b)
{
    const size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(a.surface)) * cairo_image_surface_get_height(a.surface);
    return std::memcmp(cairo_image_surface_get_data(a.surface), cairo_image_surface_get_data(b.surface), bytes) == 0;
}

// A kept shadow looks as a shadow drawn afresh, and is made again only when its
// shape's description or its place to a fraction of a pixel changes: a square
// grown under the same description keeps the smaller square's shadow.
TEST(Drawing, AKeptShadowIsMadeAgainOnlyWhenItsShapeOrItsPlaceOnThePixelsChanges)
{
    Canvas kept(100, 100), fresh(100, 100);
    nv::draw::KeptShadow shadow;
    struct Step {
        double x, y, side;
        const char* shape;
        bool looksFresh; // else it is the shadow of the step before, moved here
    };
    const Step steps[] = {
        {10, 10, 10, "small", true},
        {20, 15, 10, "small", true},   // moved by whole pixels: the kept mask serves
        {20, 15, 14, "small", false},  // grown without saying so: still the kept mask
        {20, 15, 14, "grown", true},
        {20.25, 15, 14, "grown", true}, // half a pixel further: made again
    };
    for (const Step& step : steps) {
        squareShadow(kept, &shadow, step.x, step.y, step.side, step.shape);
        squareShadow(fresh, nullptr, step.x, step.y, step.side, step.shape);
        EXPECT_EQ(samePixels(kept, fresh), step.looksFresh) << step.x << "," << step.y << " " << step.side;
        EXPECT_GT(kept.alphaAt(static_cast<int>(step.x * 2 + 10), static_cast<int>(step.y * 2 + 12)), 0);
    }
}

} // namespace
