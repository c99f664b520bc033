// Sizes beyond reason (megabytes of text, fonts and frames that are infinite, not a
// number or a billion points) draw what can be drawn, and nothing hangs or crashes.

#include "platform/ui/Renderer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

std::vector<std::uint8_t> pixels(const UIWindow& window)
{
    auto surface = nv::render::renderWindow(window, 2);
    cairo_surface_flush(surface.get());
    const auto* data = cairo_image_surface_get_data(surface.get());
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
    window->layoutIfNeeded();
    return window;
}

TEST(Oversize, ALabelGivenMegabytesOfTextShowsWhatItShowsWithTheFirstScreenful)
{
    std::string huge;
    while (huge.size() < 4'000'000)
        huge += "很长的文字 and words\n";
    const std::string screenful = huge.substr(0, 1000);
    for (long lines : {0L, 1L, 3L}) {
        EXPECT_EQ(pixels(*windowWithLabel(huge, lines)), pixels(*windowWithLabel(screenful, lines))) << lines << " lines";
        EXPECT_NE(pixels(*windowWithLabel(huge, lines)), pixels(*windowWithLabel(huge.substr(0, 20), lines)))
            << "a text that ends early shows no ellipsis";
    }
}

TEST(Oversize, FontsAndFramesBeyondReasonAreClampedWhenDrawn)
{
    const double inf = std::numeric_limits<double>::infinity();
    auto window = UIView::create<UIWindow>(CGRectMake(0, 0, 320, 120));
    window->setBackgroundColor(UIColor::whiteColor());
    for (double size : {inf, -inf, std::nan(""), std::strtod("1e999", nullptr), -3.0, 0.0, 1e9}) {
        auto label = UIView::create<UILabel>(CGRectMake(0, 0, 320, 120));
        label->setText("字");
        label->setFont(UIFont::systemFontOfSize(size));
        window->addSubview(label);
    }
    auto huge = UIView::create(CGRectMake(-1e9, -1e9, 2e9, 2e9));
    huge->setBackgroundColor(UIColor::blackColor());
    huge->layer()->setBorderWidth(1e9);
    huge->layer()->setCornerRadius(inf);
    window->addSubview(huge);
    auto nothing = UIView::create(CGRectMake(std::nan(""), 0, inf, std::nan("")));
    nothing->setBackgroundColor(UIColor::redColor());
    window->addSubview(nothing);
    window->layoutIfNeeded();

    const auto drawn = pixels(*window);
    ASSERT_EQ(drawn.size(), 640u * 240u * 4u);
    std::uint32_t middle;
    std::memcpy(&middle, &drawn[(120 * 640 + 320) * 4], 4);
    EXPECT_EQ(middle & 0xFFFFFFu, 0u) << "the billion-point view covers the window in black";
}

} // namespace
