#include "platform/ui/Renderer.h"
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
    layer->setVideoGravity(AVLayerVideoGravityResizeAspectFill);
    layer->setFrame(CGRectMake(0, 0, 40, 20));
    EXPECT_FALSE(layer->isReadyForDisplay());

    time.runUntilIdle();
    EXPECT_TRUE(layer->isReadyForDisplay());
    player->play();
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
    cairo_surface_flush(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{79, 39}, std::pair{40, 20}}) {
        const uint8_t* pixel = cairo_image_surface_get_data(surface.get()) + y * stride + x * 4;
        EXPECT_GT(pixel[0], 200) << x << "," << y; // blue, filling the bounds to the corners
        EXPECT_LT(pixel[2], 60) << x << "," << y;
        EXPECT_EQ(pixel[3], 255) << x << "," << y;
    }
}

TEST_F(AVPlayerLayerTest, ALayerWithoutAPlayerIsNeverReady)
{
    auto layer = AVPlayerLayer::playerLayerWithPlayer(nullptr);
    EXPECT_FALSE(layer->isReadyForDisplay());
    auto failing = AVPlayer::playerWithURL(nullptr);
    layer->setPlayer(failing);
    time.runFor(1s);
    EXPECT_FALSE(layer->isReadyForDisplay());
}

} // namespace
