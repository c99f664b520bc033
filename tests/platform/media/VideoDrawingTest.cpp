#include "platform/media/VideoDrawing.h"
#include "tests/platform/media/MediaFixture.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

namespace {

using namespace std::chrono_literals;

TEST(VideoRect, GravityPlacesThePicture)
{
    const CGRect bounds = CGRectMake(10, 20, 100, 50);
    struct Case { const char* gravity; CGRect expected; };
    const Case cases[] = {
        {AVLayerVideoGravityResizeAspect, CGRectMake(35, 20, 50, 50)},
        {AVLayerVideoGravityResizeAspectFill, CGRectMake(10, -5, 100, 100)},
        {AVLayerVideoGravityResize, bounds},
        {"no such gravity", CGRectMake(35, 20, 50, 50)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nv::media::videoRect(c.gravity, {64, 64}, bounds), c.expected) << c.gravity;
}

class VideoDrawingTest : public nv::test::MediaTest {
protected:
    struct Canvas {
        std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface{
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 100), &cairo_surface_destroy};

        // Draws the player into 100 x 50 points at scale 2.
        void draw(const AVPlayer* player, const char* gravity)
        {
            cairo_t* cr = cairo_create(surface.get());
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            cairo_scale(cr, 2, 2);
            nv::media::drawPlayerPicture(cr, CGRectMake(0, 0, 100, 50), gravity, player);
            cairo_destroy(cr);
            cairo_surface_flush(surface.get());
        }
        // Bytes B, G, R, A of a device pixel.
        std::array<int, 4> pixel(int x, int y) const
        {
            const uint8_t* p = cairo_image_surface_get_data(surface.get()) + y * cairo_image_surface_get_stride(surface.get()) + x * 4;
            return {p[0], p[1], p[2], p[3]};
        }
    };
};

TEST_F(VideoDrawingTest, DrawsThePictureAtThePlayersTimeAndRedrawsAPausedOneForFree)
{
    installClip("red-then-blue.mp4", "/var/mobile/Media/rb.mp4");
    auto player = AVPlayer::playerWithURL(NSURL::URLWithString("file:///var/mobile/Media/rb.mp4"));
    Canvas canvas;
    canvas.draw(player.get(), AVLayerVideoGravityResizeAspect);
    EXPECT_EQ(canvas.pixel(100, 50)[3], 0) << "nothing is drawn before the item is ready";

    time.runPending();
    player->play();
    time.runFor(250ms);
    canvas.draw(player.get(), AVLayerVideoGravityResizeAspect);
    const auto red = canvas.pixel(100, 50);
    EXPECT_GT(red[2], 200);
    EXPECT_LT(red[0], 60);
    EXPECT_EQ(red[3], 255);
    EXPECT_EQ(canvas.pixel(10, 50)[3], 0) << "aspect fit leaves the sides empty";

    time.runFor(500ms);
    player->pause();
    canvas.draw(player.get(), AVLayerVideoGravityResizeAspectFill);
    const auto blue = canvas.pixel(10, 50);
    EXPECT_GT(blue[0], 200);
    EXPECT_LT(blue[2], 60);
    EXPECT_EQ(canvas.pixel(199, 99)[3], 255) << "aspect fill covers the whole bounds";

    const uint64_t decoded = player->currentItem()->decodedPictureCount();
    for (int i = 0; i < 10; ++i)
        canvas.draw(player.get(), AVLayerVideoGravityResizeAspectFill);
    EXPECT_EQ(player->currentItem()->decodedPictureCount(), decoded);
}

TEST_F(VideoDrawingTest, ATurnedClipIsShownUprightAndReportsItsShownSize)
{
    // Stored 64 x 32, left half red and right half blue; drawn stretched over the
    // canvas, so each quadrant shows which colour the turn put there.
    enum Colour { Red, Blue };
    struct Case { int rotateTag; int width, height; Colour topLeft, topRight, bottomLeft, bottomRight; };
    const Case cases[] = {
        {0, 64, 32, Red, Blue, Red, Blue},
        {270, 32, 64, Red, Red, Blue, Blue}, // a phone's portrait clip: a quarter clockwise
        {90, 32, 64, Blue, Blue, Red, Red},
        {180, 64, 32, Blue, Red, Blue, Red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("rotate tag " + std::to_string(c.rotateTag));
        const std::string path = makeRedBlueClip(c.rotateTag, "/var/mobile/Media/turned-" + std::to_string(c.rotateTag) + ".mp4");
        auto player = AVPlayer::playerWithURL(NSURL::URLWithString("file://" + path));
        time.runPending();
        ASSERT_EQ(player->currentItem()->status(), AVPlayerItemStatusReadyToPlay) << player->currentItem()->errorMessage();
        EXPECT_EQ(player->currentItem()->presentationWidth(), c.width);
        EXPECT_EQ(player->currentItem()->presentationHeight(), c.height);

        Canvas canvas;
        canvas.draw(player.get(), AVLayerVideoGravityResize);
        const std::pair<std::array<int, 4>, Colour> quadrants[] = {
            {canvas.pixel(50, 25), c.topLeft},
            {canvas.pixel(150, 25), c.topRight},
            {canvas.pixel(50, 75), c.bottomLeft},
            {canvas.pixel(150, 75), c.bottomRight},
        };
        for (const auto& [pixel, colour] : quadrants) {
            const int expected = colour == Red ? 2 : 0; // byte of the colour in B, G, R, A
            const int other = colour == Red ? 0 : 2;
            EXPECT_GT(pixel[expected], 200) << "B " << pixel[0] << " R " << pixel[2];
            EXPECT_LT(pixel[other], 60) << "B " << pixel[0] << " R " << pixel[2];
        }
    }
}

TEST_F(VideoDrawingTest, AnUnplayablePlayerDrawsNothing)
{
    auto player = AVPlayer::playerWithURL(NSURL::URLWithString("file:///var/mobile/Media/missing.mp4"));
    player->play();
    time.runFor(1s);
    Canvas canvas;
    canvas.draw(player.get(), AVLayerVideoGravityResizeAspectFill);
    canvas.draw(nullptr, AVLayerVideoGravityResizeAspectFill);
    EXPECT_EQ(canvas.pixel(100, 50)[3], 0);
}

} // namespace
