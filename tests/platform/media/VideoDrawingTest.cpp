/*
 * Checks how a player's current picture is placed, turned and painted on a cairo surface. A small
 * canvas paints the player at two device pixels per point and reads single pixels back, either as
 * raw bytes or as the letter of a quadrant colour. Items load and play on the fixture's clock, so
 * time has to be run before a picture can be expected. Counters of decoded pictures and converted
 * pixels show how much work the drawing caused.
 */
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
    // The picture is square. Fitted into 100 x 50 it becomes 50 x 50 and starts at 10 + (100 - 50)
    // / 2 = 35; filling makes it 100 x 100, starting at 20 + (50 - 100) / 2 = -5. An unknown
    // gravity is treated as aspect fit.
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

        // Draws the player into bounds (100 x 50 points, the whole canvas, unless
        // told) at scale 2.
        void draw(const AVPlayer* player, const char* gravity, CGRect bounds = CGRectMake(0, 0, 100, 50))
        {
            cairo_t* cr = cairo_create(surface.get());
            // A canvas is drawn on several times, so the old picture is cleared to transparent
            // first. An alpha of 0 afterwards means that the last draw left this pixel alone.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
            cairo_scale(cr, 2, 2);
            nv::media::drawPlayerPicture(cr, bounds, gravity, player);
            cairo_destroy(cr);
            // Cairo wants a flush before the surface's memory is read directly, as pixel() does.
            cairo_surface_flush(surface.get());
        }
        // Bytes B, G, R, A of a device pixel.
        std::array<int, 4> pixel(int x, int y) const
        {
            const uint8_t* p = cairo_image_surface_get_data(surface.get()) + y * cairo_image_surface_get_stride(surface.get()) + x * 4;
            return {p[0], p[1], p[2], p[3]};
        }
        char colour(int x, int y) const
        {
            const auto p = pixel(x, y);
            return quadrantColour(p[0], p[1], p[2]);
        }
    };

    // The quadrant clip under each display matrix: its shown size and colours
    // (top left, top right, bottom left, bottom right).
    struct Turned { int rotateTag; int width, height; const char* quadrants; };
    // The first row is the clip as stored. Under tag 90 its right column, B over W, becomes the
    // top row, and the left column, R over G, the bottom row.
    static constexpr Turned kTurned[] = {
        {0, 64, 32, "RBGW"},
        {270, 32, 64, "GRWB"}, // a phone's portrait clip: a quarter clockwise
        {90, 32, 64, "BWRG"},
        {180, 64, 32, "WGBR"},
    };

    std::shared_ptr<AVPlayer> readyPlayer(const Turned& clip)
    {
        const std::string path = makeQuadrantClip(clip.rotateTag, "/var/mobile/Media/turned-" + std::to_string(clip.rotateTag) + ".mp4");
        auto player = AVPlayer::playerWithURL(NSURL::URLWithString("file://" + path));
        time.runUntilIdle();
        // EXPECT rather than ASSERT, since a function that returns a value cannot use the fatal
        // form.
        EXPECT_EQ(player->currentItem()->status(), AVPlayerItemStatusReadyToPlay) << player->currentItem()->errorMessage();
        return player;
    }
};

TEST_F(VideoDrawingTest, DrawsThePictureAtThePlayersTimeAndRedrawsAPausedOneForFree)
{
    installClip("red-then-blue.mp4", "/var/mobile/Media/rb.mp4");
    auto player = AVPlayer::playerWithURL(NSURL::URLWithString("file:///var/mobile/Media/rb.mp4"));
    Canvas canvas;
    canvas.draw(player.get(), AVLayerVideoGravityResizeAspect);
    EXPECT_EQ(canvas.pixel(100, 50)[3], 0) << "nothing is drawn before the item is ready";

    time.runUntilIdle();
    player->play();
    // 250 ms falls into the clip's red part; the 500 ms run further down bring it to 750 ms, in
    // the blue part.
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
    // The same spot that aspect fit left empty is now covered by the picture.
    const auto blue = canvas.pixel(10, 50);
    EXPECT_GT(blue[0], 200);
    EXPECT_LT(blue[2], 60);
    EXPECT_EQ(canvas.pixel(199, 99)[3], 255) << "aspect fill covers the whole bounds";

    // Taken after one draw at the paused time, so the ten draws that follow need no new picture
    // and the count must stand still.
    const uint64_t decoded = player->currentItem()->decodedPictureCount();
    for (int i = 0; i < 10; ++i)
        canvas.draw(player.get(), AVLayerVideoGravityResizeAspectFill);
    EXPECT_EQ(player->currentItem()->decodedPictureCount(), decoded);
}

TEST_F(VideoDrawingTest, ATurnedClipIsShownUprightAndReportsItsShownSize)
{
    for (const auto& clip : kTurned) {
        SCOPED_TRACE("rotate tag " + std::to_string(clip.rotateTag));
        auto player = readyPlayer(clip);
        EXPECT_EQ(player->currentItem()->presentationWidth(), clip.width);
        EXPECT_EQ(player->currentItem()->presentationHeight(), clip.height);

        // Stretched over the canvas, each quadrant shows where the turn put it.
        Canvas canvas;
        canvas.draw(player.get(), AVLayerVideoGravityResize);
        // The plain resize stretches each quadrant to 100 x 50 pixels, and these are the four
        // centres.
        const std::string shown{canvas.colour(50, 25), canvas.colour(150, 25), canvas.colour(50, 75), canvas.colour(150, 75)};
        EXPECT_EQ(shown, clip.quadrants);
    }
}

TEST_F(VideoDrawingTest, OnlyThePartThatShowsIsConverted)
{
    for (const auto& clip : kTurned) {
        SCOPED_TRACE("rotate tag " + std::to_string(clip.rotateTag));
        auto player = readyPlayer(clip);
        // Aspect fill of 100 x 100 points (200 x 200 pixels) fills 400 x 200 or
        // 200 x 400 pixels, cropped to the middle; the 200 x 100 canvas cuts the bottom
        // half of the bounds away as well. What shows is the top row of quadrants,
        // split down the middle of the canvas.
        Canvas canvas;
        // The counter keeps running over the item's life, so only the difference belongs to this
        // draw.
        const uint64_t before = player->currentItem()->convertedPixelCount();
        canvas.draw(player.get(), AVLayerVideoGravityResizeAspectFill, CGRectMake(0, 0, 100, 100));
        const uint64_t converted = player->currentItem()->convertedPixelCount() - before;
        // The canvas shows 20000 pixels and the filled picture has 80000. The count must reach the
        // first and stay below 40000, which leaves room for a cut somewhat larger than the visible
        // part.
        EXPECT_GE(converted, 200u * 100u);
        EXPECT_LT(converted, 400u * 200u / 2) << "the whole filled picture was converted";
        for (const int y : {2, 50, 97}) {
            // The inner samples stay 12 pixels away from the seam at x = 100, where scaling blends
            // the two colours.
            const std::string shown{canvas.colour(2, y), canvas.colour(88, y), canvas.colour(112, y), canvas.colour(197, y)};
            EXPECT_EQ(shown, std::string(2, clip.quadrants[0]) + std::string(2, clip.quadrants[1])) << "row " << y;
        }
    }
}

TEST_F(VideoDrawingTest, AnUnplayablePlayerDrawsNothing)
{
    // No clip is installed at this path, so the item cannot become ready however long the clock
    // runs.
    auto player = AVPlayer::playerWithURL(NSURL::URLWithString("file:///var/mobile/Media/missing.mp4"));
    player->play();
    time.runFor(1s);
    Canvas canvas;
    canvas.draw(player.get(), AVLayerVideoGravityResizeAspectFill);
    canvas.draw(nullptr, AVLayerVideoGravityResizeAspectFill);
    EXPECT_EQ(canvas.pixel(100, 50)[3], 0);
}

} // namespace
