/*
 * Renders small view trees into image surfaces and checks pixels chosen from worked-out geometry.
 * The fixture makes a black window of 100 x 100 for each test; tests add views to it, render it at
 * the time of a virtual clock and read the surface back. One test stacks several windows into a
 * screen. The last two look at work the renderer saves: scaled pictures kept for reuse, and layers
 * left out because an opaque one covers them. The scaled pictures are kept outside the fixture, so
 * their test clears them first.
 */
#include "RenderFixtures.h"

#include "platform/graphics/ImageDrawing.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIVisualEffectView.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using nv::test::pixelAt;

namespace {

// A layer that counts how often its contents are drawn.
class CountingLayer : public CALayer {
    NV_OBJC_CLASS(CountingLayer, CALayer)
public:
    // Drawing is const, so the counter is mutable. Nothing is painted here; the count alone tells
    // whether the renderer reached the layer's contents.
    void drawContents(cairo_t*, const CGRect&) const override { ++draws; }
    mutable int draws = 0;
};

class Renderer : public testing::Test {
protected:
    void SetUp() override
    {
        window = UIView::create<UIWindow>(CGRectMake(0, 0, 100, 100));
        window->setBackgroundColor(UIColor::blackColor());
    }

    nv::render::Surface render(double scale = 1) { return nv::render::renderWindow(*window, scale, time.now()); }

    std::shared_ptr<UIView> addView(const std::shared_ptr<UIView>& parent, const CGRect& frame, UIColor colour)
    {
        auto view = UIView::create(frame);
        view->setBackgroundColor(colour);
        parent->addSubview(view);
        return view;
    }

    nv::test::VirtualTime time;
    std::shared_ptr<UIWindow> window;
};

TEST_F(Renderer, DrawsBackgroundsAtTheScale)
{
    addView(window, CGRectMake(10, 10, 20, 20), UIColor::redColor());
    auto surface = render(3);
    EXPECT_EQ(cairo_image_surface_get_width(surface.get()), 300);
    // At scale 3 the view covers pixels 30 to 89 on both axes, so the pixels tested lie just on
    // either side of its edges.
    auto inside = pixelAt(surface.get(), 31, 31), outside = pixelAt(surface.get(), 29, 29);
    EXPECT_EQ(inside.r, 255);
    EXPECT_EQ(outside.r, 0);
    EXPECT_EQ(pixelAt(surface.get(), 89, 89).r, 255);
    EXPECT_EQ(pixelAt(surface.get(), 90, 90).r, 0);
}

TEST_F(Renderer, ATranslucentViewBlendsAsOneGroup)
{
    auto parent = addView(window, CGRectMake(0, 0, 50, 50), UIColor::whiteColor());
    parent->setAlpha(0.5);
    addView(parent, CGRectMake(0, 0, 25, 25), UIColor::whiteColor()); // white over white: no darker seam
    auto surface = render();
    // Half of white over black is 127.5. Blending the two views one by one would give about 191
    // where they overlap, at (10, 10).
    EXPECT_NEAR(pixelAt(surface.get(), 10, 10).g, 128, 1);
    EXPECT_NEAR(pixelAt(surface.get(), 40, 40).g, 128, 1);
}

TEST_F(Renderer, ClippingRoundsCornersAndBordersLieOnTop)
{
    auto parent = addView(window, CGRectMake(0, 0, 60, 60), UIColor::blueColor());
    parent->setClipsToBounds(true);
    parent->layer()->setCornerRadius(20);
    parent->layer()->setBorderWidth(4);
    parent->layer()->setBorderColor(UIColor::greenColor());
    addView(parent, CGRectMake(0, 0, 60, 60), UIColor::redColor());
    addView(window, CGRectMake(70, 70, 20, 20), UIColor::redColor())->setHidden(true);
    auto surface = render();
    // With a radius of 20 the corner arc is centred on (20, 20), and pixel (1, 1) is about 26 away
    // from there, hence outside.
    EXPECT_EQ(pixelAt(surface.get(), 1, 1).r, 0);       // clipped corner: the black window
    EXPECT_EQ(pixelAt(surface.get(), 30, 30).r, 255);   // the child inside
    EXPECT_EQ(pixelAt(surface.get(), 30, 1).g, 255);    // the border above the child
    EXPECT_EQ(pixelAt(surface.get(), 80, 80).r, 0);     // hidden: not drawn
}

TEST_F(Renderer, ShowsAnimationsWhereTheyAreNow)
{
    auto view = addView(window, CGRectMake(0, 0, 100, 100), UIColor::whiteColor());
    UIView::animateWithDuration(1.0, 0, UIViewAnimationOptionCurveLinear, [&] { view->setAlpha(0); });
    time.runFor(250ms);
    // A quarter of the way through a linear fade alpha is 0.75, and 0.75 * 255 is about 191. The
    // returned surface lives until the end of the statement, long enough for the pixel to be read.
    EXPECT_NEAR(pixelAt(render().get(), 50, 50).g, 191, 1);
    time.runFor(1s);
    EXPECT_EQ(pixelAt(render().get(), 50, 50).g, 0);
}

TEST_F(Renderer, TheScreenStacksVisibleWindowsByLevel)
{
    // The alert window is made and shown first, so it is its level that puts it on top; hiding it
    // uncovers the normal one. The fixture's window ends at 100 and does not reach the pixel
    // tested.
    auto alert = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
    alert->setWindowLevel(UIWindowLevelAlert);
    alert->setBackgroundColor(UIColor::redColor());
    alert->setHidden(false);
    auto normal = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
    normal->setBackgroundColor(UIColor::blueColor());
    normal->setHidden(false);
    auto screen = nv::render::renderScreen(1, time.now());
    EXPECT_EQ(cairo_image_surface_get_height(screen.get()), 844);
    EXPECT_EQ(pixelAt(screen.get(), 200, 400).r, 255);
    alert->setHidden(true);
    EXPECT_EQ(pixelAt(nv::render::renderScreen(1, time.now()).get(), 200, 400).b, 255);
}

TEST_F(Renderer, ABlurShowsWhatLiesBehindItEvenInsideAClippedTranslucentParent)
{
    window->setFrame(CGRectMake(0, 0, 200, 100));
    auto clipper = addView(window, CGRectMake(40, 20, 160, 60), UIColor::clearColor());
    clipper->setClipsToBounds(true);
    // A translucent view inside a clip draws into a group of the clip's size.
    auto parent = addView(clipper, CGRectMake(0, 0, 160, 60), UIColor::clearColor());
    // Just below 1, which makes the view translucent but hardly changes its colours.
    parent->setAlpha(0.999f);
    addView(parent, CGRectMake(0, 0, 120, 60), UIColor::blueColor());
    addView(parent, CGRectMake(120, 0, 40, 60), UIColor::redColor());
    auto blur = UIVisualEffectView::createWithEffect(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Light),
                                                     CGRectMake(0, 0, 160, 60));
    parent->addSubview(blur);
    auto surface = render(2);
    // In window coordinates blue runs from x 40 to 160 and red from 160 to 200. A blur that took
    // its backdrop without the clip's offset of (40, 20) would show the seam in the wrong place.
    auto left = pixelAt(surface.get(), 2 * 60, 2 * 50), right = pixelAt(surface.get(), 2 * 180, 2 * 50);
    EXPECT_GT(left.b, left.r + 60);
    EXPECT_GT(right.r, right.b + 40);
    auto seam = pixelAt(surface.get(), 2 * 160, 2 * 50); // the edge between them is smeared
    EXPECT_GT(seam.r, 60);
    EXPECT_GT(seam.b, 60);
}

TEST_F(Renderer, ImagesAreScaledOnceAndForgottenWithTheImage)
{
    nv::draw::clearScaledImages();
    auto image = nv::test::quarteredImage(64, 64);
    auto view = UIImageView::createWithImage(image);
    view->setFrame(CGRectMake(0, 0, 50, 50));
    window->addSubview(view);
    // 50 points at scale 2 call for a copy of 100 x 100 pixels, which the second rendering reuses.
    // The later rendering at scale 1 needs 50 x 50 and so adds a second copy.
    auto first = render(2);
    auto second = render(2);
    EXPECT_EQ(nv::draw::scaledImageCount(), 1u);
    EXPECT_EQ(pixelAt(second.get(), 30, 8).r, pixelAt(first.get(), 30, 8).r);
    EXPECT_GT(pixelAt(second.get(), 30, 8).r, 200); // top left quarter: red
    EXPECT_GT(pixelAt(second.get(), 80, 10).g, 150); // top right: green
    render(1);
    EXPECT_EQ(nv::draw::scaledImageCount(), 2u);
    // At its own pixel size a picture is copied as is, without a scaled copy.
    view->setFrame(CGRectMake(0, 0, 32, 32));
    render(2);
    EXPECT_EQ(nv::draw::scaledImageCount(), 2u);
    view->setImage(nullptr);
    // The view and the test both hold the picture, so both have to let go before it is destroyed.
    // The count of 1 at the end is the new picture's copy; the two old ones are gone.
    image.reset();
    view->setImage(nv::test::quarteredImage(10, 10));
    render(3);
    EXPECT_EQ(nv::draw::scaledImageCount(), 1u);
}

TEST_F(Renderer, WhatAnOpaqueLayerCoversEntirelyIsNotDrawnAndTheScreenIsTheSame)
{
    struct Cover {
        const char* what;
        CGRect frame;
        UIColor colour;
        double alpha;
        CGFloat cornerRadius;
        bool insideClearView;
        CGFloat clearViewCornerRadius; // the clear view masks to its rounded bounds when above 0
        bool underneathDrawn;
    };
    const UIColor blue = UIColor::blueColor();
    const CGRect all = CGRectMake(0, 0, 100, 100);
    const Cover covers[] = {
        {"opaque, the whole window", all, blue, 1, 0, false, 0, false},
        {"opaque, larger than the window", CGRectMake(-10, -10, 130, 120), blue, 1, 0, false, 0, false},
        {"a point short of the edge", CGRectMake(0, 0, 100, 99), blue, 1, 0, false, 0, true},
        {"translucent colour", all, UIColor(0, 0, 1, 0.99), 1, 0, false, 0, true},
        {"translucent view", all, blue, 0.99, 0, false, 0, true},
        {"rounded corners", all, blue, 1, 4, false, 0, true},
        {"opaque, inside a clear view", all, blue, 1, 0, true, 0, false},
        {"opaque, inside a clear view with rounded corners", all, blue, 1, 0, true, 4, true},
    };
    // With a cover one point short or with rounded corners, the layer beneath, at 20 to 60, is
    // still hidden in full, yet it is expected to be drawn: what counts is whether the whole
    // window is covered, not that layer alone.
    for (const Cover& cover : covers) {
        SCOPED_TRACE(cover.what);
        // Starts each case with a fresh window, so the layers of the case before do not remain.
        SetUp();
        auto under = objc::make<CountingLayer>();
        under->setFrame(CGRectMake(20, 20, 40, 40));
        under->setBackgroundColor(UIColor::redColor());
        window->layer()->addSublayer(under);
        std::shared_ptr<UIView> above = window;
        if (cover.insideClearView) {
            above = addView(window, all, UIColor::clearColor());
            above->layer()->setCornerRadius(cover.clearViewCornerRadius);
            above->layer()->setMasksToBounds(cover.clearViewCornerRadius > 0);
        }
        auto top = addView(above, cover.frame, cover.colour);
        top->setAlpha(cover.alpha);
        top->layer()->setCornerRadius(cover.cornerRadius);
        auto covered = render();
        // Read before the reference is drawn, because drawing the layer there can raise the same
        // counter.
        EXPECT_EQ(under->draws > 0, cover.underneathDrawn);

        // What is left out could not have shown: the window's background, the layer
        // beneath and the cover drawn one by one give the same pixels.
        nv::render::Surface reference(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100));
        cairo_t* cr = cairo_create(reference.get());
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        // Drawn by a call of its own, the layer beneath cannot be left out on account of the
        // cover, which comes only afterwards. The last sublayer is the cover itself or the clear
        // view around it.
        nv::render::drawLayer(cr, *under, time.now());
        nv::render::drawLayer(cr, *window->layer()->sublayers().back(), time.now());
        cairo_destroy(cr);
        const auto bytes = [](cairo_surface_t* surface) {
            cairo_surface_flush(surface);
            return std::string(reinterpret_cast<const char*>(cairo_image_surface_get_data(surface)),
                               size_t(cairo_image_surface_get_stride(surface)) * cairo_image_surface_get_height(surface));
        };
        // Compared as a boolean so that a mismatch does not print the raw bytes of both pictures,
        // 40000 in each.
        EXPECT_TRUE(bytes(covered.get()) == bytes(reference.get()));
    }
}

} // namespace
