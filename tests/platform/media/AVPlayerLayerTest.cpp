/*
 * Tests how a player's video reaches a drawing through its layer. The renderer draws the layer as
 * part of a tree, and readTimedContents reads the same tree to tell whether another drawing would
 * differ. Time is virtual, so a clip moves on when a test runs the clock, and runUntilIdle lets
 * the loading finish first. Drawing affects the readings too: here a picture that has come due
 * gets its stamp after a draw.
 */
#include "platform/ui/Renderer.h"
#include "platform/ui/TimedContents.h"
#include "platform/media/AVPlayerLayer.h"
#include "tests/platform/media/MediaFixture.h"

#include <memory>
#include <utility>

namespace {

using namespace std::chrono_literals;

using AVPlayerLayerTest = nv::test::MediaTest;

TEST_F(AVPlayerLayerTest, DrawsThePlayersPictureThroughTheLayerDrawingHook)
{
    installClip("red-then-blue.mp4", "/var/mobile/Media/rb.mp4");
    auto player = AVPlayer::playerWithURL(NSURL::URLWithString("file:///var/mobile/Media/rb.mp4"));
    auto layer = AVPlayerLayer::playerLayerWithPlayer(player);
    EXPECT_TRUE(objc::respondsToSelector(layer, sel_registerName("description")));
    EXPECT_EQ(objc::description(layer).rfind("<AVPlayerLayer: ", 0), 0u);
    EXPECT_EQ(layer->videoGravity(), AVLayerVideoGravityResizeAspect);
    // The clip is 64 x 64 and the bounds 40 x 20, so filling scales the picture to 40 x 40 and
    // cuts ten points off the top and bottom. Plain aspect fit would give 20 x 20 and leave the
    // corners checked below without video.
    layer->setVideoGravity(AVLayerVideoGravityResizeAspectFill);
    layer->setFrame(CGRectMake(0, 0, 40, 20));
    EXPECT_FALSE(layer->isReadyForDisplay());

    time.runUntilIdle();
    EXPECT_TRUE(layer->isReadyForDisplay());
    player->play();
    // 750 ms falls in the blue part of this one-second clip.
    time.runFor(750ms);

    // Drawn by the renderer as a sublayer, at scale 2.
    auto parent = CALayer::layer();
    parent->setFrame(CGRectMake(0, 0, 40, 20));
    parent->addSublayer(layer);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 80, 40), &cairo_surface_destroy);
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, 2, 2);
    nv::render::drawLayer(cr, *parent, time.now());
    cairo_destroy(cr);
    // Cairo needs the flush before its pixel memory is read directly.
    cairo_surface_flush(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // Two opposite corners and the centre of the 80 x 40 pixel surface.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{79, 39}, std::pair{40, 20}}) {
        const uint8_t* pixel = cairo_image_surface_get_data(surface.get()) + y * stride + x * 4;
        EXPECT_GT(pixel[0], 200) << x << "," << y; // blue, filling the bounds to the corners
        EXPECT_LT(pixel[2], 60) << x << "," << y;
        EXPECT_EQ(pixel[3], 255) << x << "," << y;
    }
}

// A watcher redrawing at the display's rate learns from the tree whether a drawing
// would show anything new: a 30 fps clip shows a new picture every 33 ms.
TEST_F(AVPlayerLayerTest, ATreeWithAPlayingVideoReadsTheSameUntilItsNextPictureIsDue)
{
    installClip("one-second.mp4", "/var/mobile/Media/one.mp4");
    auto player = AVPlayer::playerWithURL(NSURL::URLWithString("file:///var/mobile/Media/one.mp4"));
    auto layer = AVPlayerLayer::playerLayerWithPlayer(player);
    layer->setFrame(CGRectMake(0, 0, 40, 20));
    auto root = CALayer::layer();
    root->setFrame(CGRectMake(0, 0, 40, 20));
    root->addSublayer(layer);
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 20), &cairo_surface_destroy);
    auto draw = [&] {
        cairo_t* cr = cairo_create(surface.get());
        nv::render::drawLayer(cr, *root, time.now());
        cairo_destroy(cr);
    };
    // Reads the tree without drawing it, so a test can compare the state before and after a draw.
    auto read = [&] { return nv::render::readTimedContents({root.get()}); };

    EXPECT_TRUE(read().stamps.empty()) << "a video not loaded yet has no picture that moves";
    // sameAs and movedOn are not opposites: with no stamps to compare, both answer false.
    EXPECT_FALSE(read().sameAs(read())) << "a tree without timed contents cannot tell";
    EXPECT_FALSE(read().movedOn(read()));
    time.runUntilIdle();
    player->play();
    time.runFor(10ms);
    draw();
    const auto first = read();
    ASSERT_EQ(first.stamps.size(), 1u);
    ASSERT_TRUE(first.stamps[0].has_value());
    // The clock stands at 10 + 15 = 25 ms, short of the second picture at about 33 ms.
    time.runFor(15ms);
    EXPECT_TRUE(read().sameAs(first)) << "25 ms: still the first picture";
    EXPECT_FALSE(read().movedOn(first));

    time.runFor(15ms);
    const auto due = read();
    ASSERT_EQ(due.stamps.size(), 1u);
    EXPECT_FALSE(due.stamps[0].has_value()) << "40 ms: the second picture is due, not decoded yet";
    EXPECT_FALSE(due.sameAs(first));
    EXPECT_TRUE(due.movedOn(first));
    // A missing stamp equals nothing, not even itself, so a watcher keeps drawing until the new
    // picture has arrived.
    EXPECT_FALSE(due.sameAs(due)) << "a picture due is new whatever was read before";
    draw();
    const auto second = read();
    ASSERT_TRUE(second.stamps[0].has_value());
    EXPECT_FALSE(second.sameAs(first));
    EXPECT_TRUE(second.movedOn(first));

    player->pause();
    time.runFor(1s);
    EXPECT_TRUE(read().sameAs(second)) << "a paused video keeps its picture";
    EXPECT_FALSE(read().movedOn(second));
    layer->setHidden(true);
    EXPECT_TRUE(read().stamps.empty()) << "a hidden layer shows nothing";
    layer->setHidden(false);
    // The fade sits on the root and not on the video layer, so the reading has to cover the whole
    // tree. The paused video's own picture has not changed.
    auto fade = CABasicAnimation::animationWithKeyPath("opacity");
    fade->setDuration(1);
    root->addAnimation(fade, "fade");
    EXPECT_TRUE(read().animating);
    EXPECT_FALSE(read().sameAs(second)) << "an animation moves the picture";
}

TEST_F(AVPlayerLayerTest, ALayerWithoutAPlayerIsNeverReady)
{
    auto layer = AVPlayerLayer::playerLayerWithPlayer(nullptr);
    EXPECT_FALSE(layer->isReadyForDisplay());
    // A player made from no URL has an item that fails to load, so a second of running time does
    // not make the layer ready.
    auto failing = AVPlayer::playerWithURL(nullptr);
    layer->setPlayer(failing);
    time.runFor(1s);
    EXPECT_FALSE(layer->isReadyForDisplay());
}

} // namespace
