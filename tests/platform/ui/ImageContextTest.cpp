/*
 * Draws through the image context functions and checks the pixels of the images that come out. A
 * context is begun, drawn into with cairo or with UIImageDrawInRect, read back as an image and
 * then ended; the image outlives its context, so its pixels are checked after the end. Begin and
 * end work on a shared stack of contexts, so a begin without its end would leave its context
 * current for whatever runs next.
 */
#include "platform/ui/UIGraphicsImageContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Fills a tightly packed buffer, so the row stride is width * 4. The result of withPixels is
// dereferenced unchecked, which needs sizes it accepts.
std::shared_ptr<const UIImage> solid(int width, int height, std::uint32_t argb)
{
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width * height * 4));
    for (size_t at = 0; at < pixels.size(); at += 4)
        std::memcpy(&pixels[at], &argb, 4);
    return *UIImage::withPixels(width, height, width * 4, std::move(pixels));
}

TEST(ImageContext, DrawingInPointsYieldsAnImageOfTheContextsScale)
{
    UIGraphicsBeginImageContextWithOptions({100, 50}, false, 2);
    cairo_t* cr = UIGraphicsGetCurrentContext();
    ASSERT_TRUE(cr);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 50, 50); // the left half, in points
    cairo_fill(cr);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 200);
    EXPECT_EQ(image->height(), 100);
    EXPECT_EQ(image->size(), (CGSize{100, 50}));
    // 50 points at scale 2 are 100 pixels, so the red ends at column 99 and column 100 is the
    // first one left alone.
    EXPECT_EQ(image->pixelAt(99, 50), 0xFFFF0000u);
    EXPECT_EQ(image->pixelAt(100, 50), 0u) << "the rest stays transparent";
    EXPECT_FALSE(UIGraphicsGetCurrentContext()) << "no context after the end";
    EXPECT_FALSE(UIGraphicsGetImageFromCurrentImageContext());
}

TEST(ImageContext, APictureRedrawnAtAQuarterOfItsSizeKeepsItsContent)
{
    // Left half blue, right half green, 400 x 200.
    auto blue = solid(200, 200, 0xFF0000FFu);
    auto green = solid(200, 200, 0xFF00FF00u);
    UIGraphicsBeginImageContext({400, 200});
    UIImageDrawInRect(blue, CGRectMake(0, 0, 200, 200));
    UIImageDrawInRect(green, CGRectMake(200, 0, 200, 200));
    auto picture = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    ASSERT_TRUE(picture);

    const CGSize quarter{picture->size().width / 4, picture->size().height / 4};
    UIGraphicsBeginImageContextWithOptions(quarter, true, 1);
    UIImageDrawInRect(picture, CGRectMake(0, 0, quarter.width, quarter.height));
    auto thumbnail = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width(), 100);
    EXPECT_EQ(thumbnail->height(), 50);
    // Column 20 of 100 comes from about column 80 of 400, in the blue half, and column 80 from
    // about 320, in the green. Both stay clear of the seam at 50, where scaling may blend the
    // colours.
    EXPECT_EQ(thumbnail->pixelAt(20, 25), 0xFF0000FFu);
    EXPECT_EQ(thumbnail->pixelAt(80, 25), 0xFF00FF00u);
    EXPECT_EQ(thumbnail->pixelAt(0, 0) >> 24, 0xFFu) << "an opaque context gives an opaque image";
}

TEST(ImageContext, ContextsNestAndASizeThatIsNoSizeDrawsNothingButStaysPaired)
{
    const double inf = std::numeric_limits<double>::infinity();
    UIGraphicsBeginImageContext({10, 10});
    cairo_t* outer = UIGraphicsGetCurrentContext();
    // Infinite, not a number, empty and far too large. Each begin still pushes an entry, one
    // without a cairo context, so the matching end pops that entry and not the outer one.
    for (CGSize bad : {CGSize{inf, 10}, CGSize{10, std::nan("")}, CGSize{0, 10}, CGSize{1e9, 1e9}}) {
        UIGraphicsBeginImageContextWithOptions(bad, false, 3);
        EXPECT_FALSE(UIGraphicsGetCurrentContext());
        UIImageDrawInRect(solid(2, 2, 0xFFFFFFFFu), CGRectMake(0, 0, 5, 5));
        EXPECT_FALSE(UIGraphicsGetImageFromCurrentImageContext());
        UIGraphicsEndImageContext();
        EXPECT_EQ(UIGraphicsGetCurrentContext(), outer) << "the outer context is current again";
    }
    UIImageDrawInRect(solid(2, 2, 0xFFFFFFFFu), CGRectMake(0, 0, inf, 5));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelAt(1, 1), 0u) << "an infinite rectangle draws nothing";
}

} // namespace
