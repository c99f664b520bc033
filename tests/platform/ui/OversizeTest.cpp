// Sizes beyond reason (megabytes of text, fonts and frames that are infinite, not a
// number or a billion points) draw what can be drawn, and nothing hangs or crashes.

#include "platform/graphics/TextLayout.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> pixels(const UIWindow& window)
{
    auto surface = nv::render::renderWindow(window, 2);
    // Cairo may hold back drawing, so it is flushed before the bytes are read directly.
    cairo_surface_flush(surface.get());
    const auto* data = cairo_image_surface_get_data(surface.get());
    // Copies the whole buffer, row padding included, before the surface is released at the end of
    // the function.
    return {data, data + cairo_image_surface_get_stride(surface.get()) * cairo_image_surface_get_height(surface.get())};
}

std::shared_ptr<UIWindow> windowWithLabel(const std::string& text, long lines)
{
    auto window = UIView::create<UIWindow>(CGRectMake(0, 0, 320, 120));
    window->setBackgroundColor(UIColor::whiteColor());
    auto label = UIView::create<UILabel>(CGRectMake(10, 10, 300, 100));
    label->setNumberOfLines(lines);
    label->setText(text);
    window->addSubview(label);
    // No run loop runs in these tests, so the layout has to be asked for.
    window->layoutIfNeeded();
    return window;
}

TEST(Oversize, ALabelGivenMegabytesOfTextShowsWhatItShowsWithTheFirstScreenful)
{
    std::string huge;
    while (huge.size() < 4'000'000)
        huge += "很长的文字 and words\n";
    // Cuts count bytes. A repeat is 26 bytes long (15 for the five characters, 11 for the rest),
    // so 1000 bytes are 38 repeats and 12 bytes, which is four whole characters. The cut at 20
    // below falls after " and ". Another length could split a character.
    const std::string screenful = huge.substr(0, 1000);
    for (long lines : {0L, 1L, 3L}) {
        EXPECT_EQ(pixels(*windowWithLabel(huge, lines)), pixels(*windowWithLabel(screenful, lines))) << lines << " lines";
        EXPECT_NE(pixels(*windowWithLabel(huge, lines)), pixels(*windowWithLabel(huge.substr(0, 20), lines)))
            << "a text that ends early shows no ellipsis";
    }
}

TEST(Oversize, AShrinkingLabelTakesTheLargestHalfPointSizeThatFitsItsLines)
{
    // A lines value of 0 sets no limit on the number of lines; fitsAtSomeSize is false where even
    // the smallest size is too tall.
    struct Case { std::string text; long lines; CGFloat height; bool fitsAtSomeSize; };
    std::string huge, longer;
    while (huge.size() < 200'000)
        huge += "很长的文字 and words ";
    while (longer.size() < 2'000)
        longer += "很长的文字 and words ";
    const Case cases[] = {
        {"缩小到三行以内的一段较长的说明文字，字号由大到小", 3, 60, true},
        {"缩小到三行以内的一段较长的说明文字，字号由大到小", 0, 45, true},
        {huge, 2, 40, true}, // two lines of it, cut short
        {longer, 0, 40, false},
    };
    for (const auto& c : cases) {
        auto label = UIView::create<UILabel>(CGRectMake(0, 0, 200, c.height));
        label->setNumberOfLines(c.lines);
        label->setFont(UIFont::systemFontOfSize(30));
        label->setAdjustsFontSizeToFitWidth(true);
        // 0.2 of 30 points gives the floor of 6 that the last case ends at.
        label->setMinimumScaleFactor(0.2);
        label->setText(c.text);
        const CGFloat fitted = label->fittedFont().pointSize;
        auto height = [&](CGFloat size) { return nv::typeset::textSize(c.text, UIFont::systemFontOfSize(size), 200, c.lines).height; };
        if (c.fitsAtSomeSize) {
            EXPECT_LE(height(fitted), c.height) << c.lines << " lines";
            // Half a point more no longer fits, which shows fitted to be the largest size in
            // half-point steps and not just one that fits.
            EXPECT_GT(height(fitted + 0.5), c.height) << c.lines << " lines";
        } else {
            EXPECT_EQ(fitted, 6) << "the smallest size the scale factor allows";
        }
    }
}

TEST(Oversize, FontsAndFramesBeyondReasonAreClampedWhenDrawn)
{
    const double inf = std::numeric_limits<double>::infinity();
    auto window = UIView::create<UIWindow>(CGRectMake(0, 0, 320, 120));
    window->setBackgroundColor(UIColor::whiteColor());
    // strtod overflows on 1e999 and returns infinity, as a size parsed from text might.
    for (double size : {inf, -inf, std::nan(""), std::strtod("1e999", nullptr), -3.0, 0.0, 1e9}) {
        auto label = UIView::create<UILabel>(CGRectMake(0, 0, 320, 120));
        label->setText("字");
        label->setFont(UIFont::systemFontOfSize(size));
        window->addSubview(label);
    }
    // Reaches from -1e9 to 1e9 on both axes, so the window lies well inside it. It is added after
    // the labels and so covers them.
    auto huge = UIView::create(CGRectMake(-1e9, -1e9, 2e9, 2e9));
    huge->setBackgroundColor(UIColor::blackColor());
    huge->layer()->setBorderWidth(1e9);
    huge->layer()->setCornerRadius(inf);
    window->addSubview(huge);
    auto nothing = UIView::create(CGRectMake(std::nan(""), 0, inf, std::nan("")));
    // Added last, over the black view: if it were drawn at the middle, its red would fail the last
    // check.
    nothing->setBackgroundColor(UIColor::redColor());
    window->addSubview(nothing);
    window->layoutIfNeeded();

    const auto drawn = pixels(*window);
    // 320 x 120 points at scale 2. The exact size also shows that rows have no padding, which the
    // 640-wide index below counts on.
    ASSERT_EQ(drawn.size(), 640u * 240u * 4u);
    std::uint32_t middle;
    std::memcpy(&middle, &drawn[(120 * 640 + 320) * 4], 4);
    EXPECT_EQ(middle & 0xFFFFFFu, 0u) << "the billion-point view covers the window in black";
}

} // namespace
