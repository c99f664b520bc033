/*
 * Draws three hand-built scenes and compares each with a stored reference picture, so that a
 * change in how views, layers, text or blur come out is noticed. A test builds a window and its
 * subviews, then passes it to one helper that renders it and compares the surface with the
 * reference of the given name. The fixture holds a virtual clock for the length of the test. The
 * order in which views are added decides what lies on top.
 */
#include "RenderFixtures.h"

#include "tests/support/GoldenImage.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/CAShapeLayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIVisualEffectView.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr const char* kReferences = "tests/platform/graphics/golden";

UIColor rgb(int r, int g, int b, double a = 1)
{
    return UIColor::colorWithRed(r / 255.0, g / 255.0, b / 255.0, a);
}

// A reference that did not exist yet lets the test pass, but it is reported on the output, because
// the new picture has been compared with nothing.
void expectMatchesReference(const UIWindow& window, double scale, const char* name)
{
    auto surface = nv::render::renderWindow(window, scale);
    auto outcome = nv::golden::compareWithReference(surface.get(), kReferences, name);
    ASSERT_TRUE(outcome.ok()) << outcome.error().message;
    if (*outcome == nv::golden::Outcome::Created)
        std::printf("created the reference %s/%s.png\n", kReferences, name);
}

class GoldenRender : public testing::Test {
protected:
    nv::test::VirtualTime time; // nothing moves while drawing
};

// A board as the scene builder makes one: a picture, text items with borders and
// rounded corners, a translucent item, a shadowed line of text.
TEST_F(GoldenRender, BoardScene)
{
    auto window = UIView::create<UIWindow>(CGRectMake(0, 0, 200, 300));
    window->setBackgroundColor(rgb(40, 40, 48));
    auto board = UIView::create(window->bounds());
    board->setBackgroundColor(rgb(250, 240, 220));
    board->layer()->setBorderWidth(3);
    board->layer()->setBorderColor(rgb(200, 60, 60));
    window->addSubview(board);

    auto picture = UIView::create<UIImageView>(CGRectMake(20, 20, 160, 90));
    picture->setImage(nv::test::quarteredImage(120, 120));
    // The square picture of 120 is enlarged by 4/3 to 160 x 160 to fill a frame of 160 x 90, so 70
    // points of its height fall outside. The clipping set next cuts them off and also rounds the
    // picture to the corner radius.
    picture->setContentMode(UIViewContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    picture->layer()->setCornerRadius(16);
    picture->layer()->setBorderWidth(2);
    picture->layer()->setBorderColor(UIColor::whiteColor());
    board->addSubview(picture);

    auto text = UIView::create<UILabel>(CGRectMake(20, 122, 160, 70));
    text->setText("你好，世界！Hello 这是一段会换行的中文文字");
    text->setNumberOfLines(0);
    text->setTextAlignment(NSTextAlignment::Center);
    text->setFont(UIFont::systemFontOfSize(15));
    text->setTextColor(rgb(30, 30, 120));
    text->setBackgroundColor(rgb(255, 255, 255, 0.7));
    text->layer()->setCornerRadius(10);
    text->layer()->setBorderWidth(1);
    text->layer()->setBorderColor(rgb(30, 30, 120));
    text->setClipsToBounds(true);
    board->addSubview(text);

    // Fourteen full-width characters at 24 points need about 336 points, more than twice the
    // label's 160, so the text has to shrink.
    auto shrunk = UIView::create<UILabel>(CGRectMake(20, 200, 160, 30));
    shrunk->setText("粗体缩小以适应宽度的标题文字");
    shrunk->setFont(UIFont::boldSystemFontOfSize(24));
    shrunk->setAdjustsFontSizeToFitWidth(true);
    shrunk->setTextAlignment(NSTextAlignment::Right);
    board->addSubview(shrunk);

    // A corner radius of half the side makes this a circle. It is added after the picture and the
    // text and overlaps both, so its blending shows over each.
    auto faded = UIView::create(CGRectMake(120, 60, 70, 70));
    faded->setBackgroundColor(rgb(0, 160, 80));
    faded->setAlpha(0.5);
    faded->layer()->setCornerRadius(35);
    board->addSubview(faded);

    auto barrage = UIView::create<UILabel>(CGRectMake(10, 240, 180, 24));
    barrage->setText("弹幕消息 barrage");
    barrage->setFont(UIFont::systemFontOfSize(14));
    barrage->setTextColor(UIColor::whiteColor());
    barrage->setTextShadow(NSShadow{{0, 0}, 6, UIColor::colorWithRed(0.2, 0.2, 0.2, 0.5)});
    board->addSubview(barrage);

    // Clipping is not turned on here, since cutting at the card's bounds would also remove the
    // shadow outside them.
    auto card = UIView::create(CGRectMake(30, 270, 60, 20));
    card->setBackgroundColor(UIColor::whiteColor());
    card->layer()->setShadowOpacity(0.6f);
    card->layer()->setShadowRadius(4);
    card->layer()->setShadowOffset({0, 3});
    board->addSubview(card);

    auto button = UIButton::buttonWithType(UIButtonType::System);
    button->setFrame(CGRectMake(110, 266, 80, 28));
    button->setTitle("应用", UIControlStateNormal);
    board->addSubview(button);
    window->layoutIfNeeded();

    expectMatchesReference(*window, 2, "board-scene");
}

// The charging animation's look: a light blur over the screen, a grey ring, a green
// arc two thirds of the way round with round caps, and a large bold percentage.
TEST_F(GoldenRender, ChargingRing)
{
    auto window = UIView::create<UIWindow>(CGRectMake(0, 0, 200, 240));
    // Four stripes of 60 points fill the height of 240 and give the blur above them sharp colour
    // edges to smear.
    for (int i = 0; i < 4; ++i) {
        auto stripe = UIView::create(CGRectMake(0, i * 60, 200, 60));
        stripe->setBackgroundColor(i % 2 ? rgb(240, 120, 40) : rgb(40, 90, 200));
        window->addSubview(stripe);
    }
    auto effect = UIVisualEffectView::createWithEffect(UIBlurEffect::effectWithStyle(1), window->bounds());
    window->addSubview(effect);

    CGFloat side = 200 - 60;
    auto circle = UIView::create(CGRectMake(30, (240 - side) / 2, side, side));
    circle->setBackgroundColor(UIColor::clearColor());
    circle->setClipsToBounds(true);
    CGFloat radius = side * 0.5 - 30;
    CGPoint center{side * 0.5, side * 0.5};
    auto ring = CAShapeLayer::layer();
    ring->setPath(UIBezierPath::bezierPathWithArcCenter(center, radius, -M_PI / 2, 2 * M_PI, true));
    ring->setLineWidth(30);
    ring->setStrokeColor(rgb(220, 220, 220));
    ring->setFillColor(UIColor::clearColor());
    circle->layer()->addSublayer(ring);
    double progress = 0.66;
    auto arc = CAShapeLayer::layer();
    // The arc starts at the top, -90 degrees, and runs clockwise for 0.66 of a turn, 237.6
    // degrees, to end at 147.6. Its line of 29.7 leaves 0.15 points of grey on either edge of the
    // ring.
    arc->setPath(UIBezierPath::bezierPathWithArcCenter(center, radius, -M_PI / 2, progress * 2 * M_PI - M_PI / 2, true));
    arc->setLineWidth(29.7);
    arc->setStrokeColor(rgb(38, 209, 88));
    arc->setFillColor(UIColor::clearColor());
    arc->setLineCap(kCALineCapRound);
    circle->layer()->addSublayer(arc);
    // With a side of 140 the label is 50 wide and starts at 45, which matches the hole of the
    // ring, 25 points to each side of the centre at 70. The text at 50 points is wider than that
    // and shrinks to fit.
    auto number = UIView::create<UILabel>(CGRectMake(45, (side - 40) * 0.5, side - 90, 40));
    number->setText("66.0%");
    number->setFont(UIFont::boldSystemFontOfSize(50));
    number->setAdjustsFontSizeToFitWidth(true);
    number->setTextAlignment(NSTextAlignment::Center);
    number->setTextColor(rgb(38, 209, 88));
    circle->addSubview(number);
    window->addSubview(circle);
    window->layoutIfNeeded();

    expectMatchesReference(*window, 2, "charging-ring");
}

// A picture wider than tall and smaller than its cell under every content mode.
TEST_F(GoldenRender, ContentModes)
{
    auto window = UIView::create<UIWindow>(CGRectMake(0, 0, 200, 160));
    window->setBackgroundColor(UIColor::whiteColor());
    auto image = nv::test::quarteredImage(48, 32, 2); // 24 x 16 points
    // Five cells to a row, 39 points apart across and 52 down: mode 12 lands at (82, 108), and its
    // bottom edge at 156 stays within the window's 160.
    for (long mode = 0; mode <= 12; ++mode) {
        auto cell = UIView::create<UIImageView>(CGRectMake(4 + (mode % 5) * 39, 4 + (mode / 5) * 52, 35, 48));
        cell->setBackgroundColor(rgb(200, 200, 200));
        cell->setImage(image);
        cell->setContentMode(mode);
        window->addSubview(cell);
    }
    expectMatchesReference(*window, 2, "content-modes");
}

} // namespace
