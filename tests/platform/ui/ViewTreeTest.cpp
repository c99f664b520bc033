/*
 * Builds small trees of views, layers and windows and checks the geometry, order and hit testing
 * that come out of them. Views and their layers form two parallel trees, so several checks look at
 * both after one change. Frames are derived from bounds, centre and transform, and the tests
 * change one of these and read the others. One test goes as far as rendered pixels, to tie the
 * computed frame to what is drawn. Windows start hidden and have to be shown before they count
 * among the visible ones.
 */
#include "platform/ui/CAShapeLayer.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Returns raw pointers for comparing order; they stay valid just as long as the view's layer keeps
// those sublayers.
std::vector<const CALayer*> layersOf(const UIView& view)
{
    std::vector<const CALayer*> layers;
    for (const auto& layer : view.layer()->sublayers())
        layers.push_back(layer.get());
    return layers;
}

TEST(ViewTree, SubviewOrderAndLayerOrderFollowEachOther)
{
    auto host = UIView::create(CGRectMake(0, 0, 100, 100));
    auto a = UIView::create(), b = UIView::create(), c = UIView::create();
    auto player = CALayer::layer(); // a layer that is no view's
    host->addSubview(a);
    host->layer()->addSublayer(player);
    host->addSubview(b);
    host->insertSubviewAtIndex(c, 0);
    EXPECT_EQ(host->subviews(), (std::vector<std::shared_ptr<UIView>>{c, a, b}));
    // Index 0 counts subviews, yet the bare layer keeps its place: the layers were a, player, b,
    // and c goes in front of a. The subview list skips player, so the two orders agree without
    // having equal lengths.
    EXPECT_EQ(layersOf(*host), (std::vector<const CALayer*>{c->layer().get(), a->layer().get(), player.get(), b->layer().get()}));

    host->bringSubviewToFront(c);
    EXPECT_EQ(host->subviews(), (std::vector<std::shared_ptr<UIView>>{a, b, c}));
    host->sendSubviewToBack(b);
    EXPECT_EQ(host->subviews(), (std::vector<std::shared_ptr<UIView>>{b, a, c}));
    EXPECT_EQ(layersOf(*host).front(), b->layer().get());

    // The host has three subviews here, so index 99 is cut down to the end of the list.
    host->insertSubviewAtIndex(UIView::create(), 99); // clamped: goes on top
    EXPECT_EQ(host->subviews().size(), 4u);
    EXPECT_EQ(host->subviews().back()->superview(), host);

    a->removeFromSuperview();
    EXPECT_EQ(a->superview(), nullptr);
    EXPECT_EQ(a->layer()->superlayer(), nullptr);
    EXPECT_EQ(host->subviews().size(), 3u);

    // Moving a view to another superview takes it out of the first.
    auto other = UIView::create();
    other->addSubview(b);
    EXPECT_EQ(b->superview(), other);
    EXPECT_EQ(std::count(host->subviews().begin(), host->subviews().end(), b), 0);

    // A view cannot become its own ancestor's subview.
    b->addSubview(other);
    // The view b already sits inside other, so this request would close a loop; it is refused and
    // other stays without a superview.
    EXPECT_EQ(other->superview(), nullptr);
}

TEST(ViewTree, WindowViewWithTagAndIdentifiers)
{
    auto window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
    auto outer = UIView::create(), inner = UIView::create();
    inner->setTag(7);
    inner->setRestorationIdentifier("3");
    outer->addSubview(inner);
    // The window is found by walking up the superviews, so inner has none until outer, its parent,
    // is attached.
    EXPECT_EQ(inner->window(), nullptr);
    window->addSubview(outer);
    EXPECT_EQ(inner->window(), window);
    EXPECT_EQ(window->window(), window);
    EXPECT_EQ(window->viewWithTag(7), inner);
    EXPECT_EQ(window->viewWithTag(8), nullptr);
    EXPECT_EQ(inner->restorationIdentifier(), "3");
    EXPECT_FALSE(outer->accessibilityIdentifier().has_value());
    EXPECT_TRUE(inner->isDescendantOfView(window.get()));
    EXPECT_NE(objc::description(inner).find("<UIView: 0x"), std::string::npos);
}

TEST(ViewTree, FrameBoundsCenterAndTransform)
{
    auto view = UIView::create(CGRectMake(10, 20, 100, 50));
    EXPECT_EQ(view->bounds(), CGRectMake(0, 0, 100, 50));
    EXPECT_EQ(view->center(), CGPointMake(60, 45));
    view->setCenter({100, 100});
    // The origin is the centre less half the size: 100 - 50 = 50 and 100 - 25 = 75.
    EXPECT_EQ(view->frame(), CGRectMake(50, 75, 100, 50));
    view->setTransform(CGAffineTransformMakeScale(2, 2));
    // Doubling 100 by 50 gives 200 by 100, and around the centre (100, 100) that starts at (0,
    // 50). The bounds keep the unscaled size.
    EXPECT_EQ(view->frame(), CGRectMake(0, 50, 200, 100)); // scaled about the centre
    EXPECT_EQ(view->bounds(), CGRectMake(0, 0, 100, 50));
}

TEST(ViewTree, SettingTheFrameOfATransformedViewKeepsWhatIsSeenWhereTheFrameSays)
{
    // Each case gives the frame asked for and the bounds size that must result once the transform
    // is undone. Scaling by 2 and 0.5 turns a 200 by 40 frame into 100 by 80 bounds, a quarter
    // turn swaps width and height, and mirroring must still give a positive width of 80. For the
    // moved case the size is unchanged, but the centre has to make up for the offset (30, -5).
    struct Case {
        const char* name;
        CGAffineTransform transform;
        CGRect frame;
        CGSize bounds;
    } cases[] = {
        {"scaled", CGAffineTransformMakeScale(2, 0.5), CGRectMake(10, 20, 200, 40), {100, 80}},
        {"moved", CGAffineTransformMakeTranslation(30, -5), CGRectMake(10, 20, 200, 40), {200, 40}},
        {"a quarter turn", {0, 1, -1, 0, 0, 0}, CGRectMake(10, 20, 40, 200), {200, 40}},
        {"mirrored", CGAffineTransformMakeScale(-1, 1), CGRectMake(-50, 0, 80, 10), {80, 10}},
    };
    for (const Case& c : cases) {
        auto view = UIView::create(CGRectMake(0, 0, 100, 100));
        view->setTransform(c.transform);
        view->setFrame(c.frame);
        const CGRect seen = view->frame();
        EXPECT_NEAR(seen.origin.x, c.frame.origin.x, 1e-9) << c.name;
        EXPECT_NEAR(seen.origin.y, c.frame.origin.y, 1e-9) << c.name;
        EXPECT_NEAR(seen.size.width, c.frame.size.width, 1e-9) << c.name;
        EXPECT_NEAR(seen.size.height, c.frame.size.height, 1e-9) << c.name;
        EXPECT_EQ(view->bounds().size, c.bounds) << c.name;
        EXPECT_EQ(view->transform(), c.transform) << c.name << ": the transform stays";
    }
    // At 45 degrees no size has a given box: the size stays and the box is centred.
    auto turned = UIView::create(CGRectMake(0, 0, 100, 100));
    // A w by h rectangle turned by 45 degrees has a box of (w + h) * sqrt(0.5) on both sides, so a
    // box cannot tell width from height. The 100 by 100 size therefore stays, and the centre moves
    // to the middle of the 300 by 300 frame, (150, 150).
    turned->setTransform({std::sqrt(0.5), std::sqrt(0.5), -std::sqrt(0.5), std::sqrt(0.5), 0, 0});
    turned->setFrame(CGRectMake(0, 0, 300, 300));
    EXPECT_EQ(turned->bounds().size, (CGSize{100, 100}));
    EXPECT_NEAR(turned->center().x, 150, 1e-9);
}

TEST(ViewTree, AMovedViewIsDrawnWhereItsNewFrameSays)
{
    // A view dragged by its transform and then given a frame (as a button put back
    // inside the screen) shows at that frame, not at the frame plus the drag.
    auto window = UIView::create<UIWindow>(CGRectMake(0, 0, 100, 100));
    window->setBackgroundColor(UIColor::whiteColor());
    window->setHidden(false);
    auto moved = UIView::create(CGRectMake(60, 60, 20, 20));
    moved->setBackgroundColor(UIColor::redColor());
    window->addSubview(moved);
    moved->setTransform(CGAffineTransformMakeTranslation(30, -5));
    moved->setFrame(CGRectMake(10, 20, 20, 20));
    EXPECT_EQ(moved->frame(), CGRectMake(10, 20, 20, 20));
    auto surface = nv::render::renderWindow(*window, 1);
    // Cairo may hold back drawing, so the surface is flushed before its memory is read directly.
    cairo_surface_flush(surface.get());
    const auto pixel = [&](int x, int y) {
        // The stride is in bytes and may include padding, so the row is found in bytes first and
        // then indexed as 32-bit pixels.
        const auto* row = cairo_image_surface_get_data(surface.get()) + cairo_image_surface_get_stride(surface.get()) * y;
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    };
    // The three points are the middles of three 20 by 20 squares: the new frame at (10, 20), that
    // frame shifted by the drag to (40, 15), and the starting frame at (60, 60).
    EXPECT_EQ(pixel(20, 30), 0xFFFF0000u) << "inside the new frame";
    EXPECT_EQ(pixel(50, 25), 0xFFFFFFFFu) << "where the drag would add to it";
    EXPECT_EQ(pixel(70, 70), 0xFFFFFFFFu) << "where it was";
}

TEST(ViewTree, ConvertsPointsThroughOffsetsAndTransforms)
{
    auto window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
    auto a = UIView::create(CGRectMake(100, 200, 100, 100));
    auto b = UIView::create(CGRectMake(10, 10, 20, 20));
    window->addSubview(a);
    a->addSubview(b);
    // With a null view the result is in window coordinates: 100 + 10 and 200 + 10.
    EXPECT_EQ(b->convertPointToView({0, 0}, nullptr), CGPointMake(110, 210));
    EXPECT_EQ(b->convertPointFromView({115, 215}, window.get()), CGPointMake(5, 5));
    EXPECT_EQ(a->convertRectToView(b->frame(), window.get()), CGRectMake(110, 210, 20, 20));
    a->setTransform(CGAffineTransformMakeTranslation(5, -5));
    EXPECT_EQ(b->convertPointToView({0, 0}, nullptr), CGPointMake(115, 205));
    a->setTransform(CGAffineTransformMakeScale(2, 2)); // about a's centre (150, 250)
    CGPoint p = b->convertPointToView({0, 0}, nullptr);
    // The origin of b is 40 points left of and above the centre of a; doubled, that is 80, which
    // gives (70, 170). Converting back must invert the same chain.
    EXPECT_DOUBLE_EQ(p.x, 150 + (10 - 50) * 2);
    EXPECT_DOUBLE_EQ(p.y, 250 + (10 - 50) * 2);
    CGPoint back = b->convertPointFromView(p, nullptr);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

TEST(ViewTree, HitTestingHonoursVisibilityInteractionAndBounds)
{
    auto window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
    auto back = UIView::create(CGRectMake(0, 0, 200, 200));
    auto front = UIView::create(CGRectMake(50, 50, 100, 100));
    auto outside = UIView::create(CGRectMake(180, 180, 100, 100)); // sticks out of `back`
    window->setHidden(false);
    window->addSubview(back);
    back->addSubview(front);
    back->addSubview(outside);

    EXPECT_EQ(window->hitTest({60, 60}, nullptr), front);
    EXPECT_EQ(window->hitTest({10, 10}, nullptr), back);
    EXPECT_EQ(window->hitTest({190, 190}, nullptr), outside);
    // The point lies within outside, which covers 180 to 280, but beyond the 200 points of back,
    // and a view that does not contain the point is not searched further.
    EXPECT_EQ(window->hitTest({250, 250}, nullptr), window); // outside `back`: not reached
    EXPECT_EQ(window->hitTest({-1, 10}, nullptr), nullptr);

    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
    } cases[] = {
        {"hidden", [&] { front->setHidden(true); }, [&] { front->setHidden(false); }},
        {"transparent", [&] { front->setAlpha(0.005); }, [&] { front->setAlpha(1); }},
        {"not interactive", [&] { front->setUserInteractionEnabled(false); }, [&] { front->setUserInteractionEnabled(true); }},
    };
    // Undoing each change and hitting front again shows that the change alone caused the miss, and
    // leaves the tree ready for the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(window->hitTest({60, 60}, nullptr), back);
        c.undo();
        EXPECT_EQ(window->hitTest({60, 60}, nullptr), front);
    }
    back->setUserInteractionEnabled(false); // takes its subviews out too
    EXPECT_EQ(window->hitTest({60, 60}, nullptr), window);
}

TEST(ViewTree, WindowsStackByLevelThenOrderShown)
{
    auto normal = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
    auto alert = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
    auto later = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
    auto hidden = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
    EXPECT_TRUE(hidden->isHidden()); // windows start hidden
    alert->setWindowLevel(UIWindowLevelAlert);
    alert->makeKeyAndVisible();
    normal->setHidden(false);
    later->setHidden(false);
    // The alert was shown first but comes last because of its higher level; normal and later share
    // a level and keep the order in which they were shown. The window never shown is absent.
    EXPECT_EQ(UIWindow::visibleWindows(), (std::vector<std::shared_ptr<UIWindow>>{normal, later, alert}));
    EXPECT_TRUE(alert->isKeyWindow());
    EXPECT_EQ(UIWindow::keyWindow(), alert);
    normal->makeKeyWindow();
    EXPECT_FALSE(alert->isKeyWindow());
}

} // namespace
