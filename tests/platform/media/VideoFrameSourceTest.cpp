/*
 * Checks the source that turns a point in time into converted pixels for drawing. The tests ask
 * frameAt() for pictures at chosen times and look at colours, at the addresses of pixel memory and
 * at the counters for decodes, conversions and seeks. Frames are shared: as long as a caller holds
 * one its pixels must stay, and once released its memory may serve the next picture.
 */
#include "platform/media/ffmpeg/VideoFrameSource.h"
#include "tests/platform/media/TestClips.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using nv::media::VideoFrame;
using nv::media::VideoFrameSource;
constexpr auto whole = nv::media::PictureWindow::whole;

std::unique_ptr<VideoFrameSource> openClip(const char* name)
{
    auto container = nv::media::openMediaContainer(nv::test::clipPath(name));
    if (!container)
        ADD_FAILURE() << container.error().message;
    auto source = VideoFrameSource::open(std::move(container).value());
    if (!source)
        ADD_FAILURE() << source.error().message;
    return std::move(source).value();
}

CMTime millis(int64_t ms)
{
    // Milliseconds as nanoseconds over a billion: 250 becomes 250000000 / 1000000000, a quarter of
    // a second.
    return CMTimeMake(ms * 1000000, 1000000000);
}

struct Pixel { int b, g, r, a; };

Pixel centre(const VideoFrame& frame)
{
    // Steps down by stride and not by width * 4, because rows may be padded.
    const uint8_t* p = frame.pixels.get() + (frame.height / 2) * frame.stride + (frame.width / 2) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(VideoFrameSource, PixelsAreOpaqueBgraInCairoOrderAndFollowTheTime)
{
    auto source = openClip("red-then-blue.mp4");
    ASSERT_TRUE(source);
    auto red = source->frameAt(millis(250), whole(64, 64));
    ASSERT_TRUE(red) << red.error().message;
    const Pixel r = centre(**red);
    EXPECT_GT(r.r, 200);
    EXPECT_LT(r.b, 60);
    EXPECT_EQ(r.a, 255);
    EXPECT_GE((*red)->stride, 64 * 4);
    EXPECT_EQ((*red)->stride % 4, 0);

    auto blue = source->frameAt(millis(750), whole(33, 17)); // an odd width is scaled one wider
    ASSERT_TRUE(blue);
    // First, middle and last column of row 8, the middle of 17 rows; the last one shows that an
    // odd width is filled to its edge.
    for (const int x : {0, 16, 32}) {
        const uint8_t* p = (*blue)->pixels.get() + 8 * (*blue)->stride + x * 4;
        EXPECT_GT(p[0], 200) << x;
        EXPECT_LT(p[2], 60) << x;
        EXPECT_EQ(p[3], 255) << x;
    }
    EXPECT_EQ((*blue)->width, 33);
    EXPECT_EQ((*blue)->height, 17);
}

TEST(VideoFrameSource, AFrameStillHeldKeepsItsPixelsAndAReleasedOneIsFilledAgain)
{
    auto source = openClip("red-then-blue.mp4");
    ASSERT_TRUE(source);
    auto red = source->frameAt(millis(100), whole(64, 64));
    ASSERT_TRUE(red);
    // The address is kept to tell whether a later frame was given the same memory.
    const uint8_t* redPixels = (*red)->pixels.get();
    auto blue = source->frameAt(millis(600), whole(64, 64));
    ASSERT_TRUE(blue);
    EXPECT_NE((*blue)->pixels.get(), redPixels);
    EXPECT_GT(centre(**red).r, 200) << "a frame still held was written over";
    EXPECT_GT(centre(**blue).b, 200);

    // Once nobody holds the blue frame, the next picture goes into its memory.
    const uint8_t* bluePixels = (*blue)->pixels.get();
    // Assigning an error drops this test's hold on the frame, while red stays held and must not be
    // touched.
    blue = nv::Error{"released"};
    auto later = source->frameAt(millis(700), whole(64, 64));
    ASSERT_TRUE(later);
    EXPECT_EQ((*later)->pixels.get(), bluePixels);
    EXPECT_GT(centre(**later).b, 200);
    EXPECT_GT(centre(**red).r, 200);
}

TEST(VideoFrameSource, RedrawingTheSamePictureCostsNothingAndEachNewPictureOneDecode)
{
    auto source = openClip("three-seconds.mp4");
    ASSERT_TRUE(source);
    ASSERT_TRUE(source->frameAt(millis(0), whole(64, 64)));
    // The baseline is taken after the first picture, so opening and the first decode are not
    // counted.
    const auto start = source->counters();

    // A paused video drawn again and again: same pixels, no work.
    auto first = source->frameAt(millis(10), whole(64, 64));
    // Compares frame pointers: the very same frame has to come back, not an equal copy.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(source->frameAt(millis(10), whole(64, 64))->get(), first->get());
    EXPECT_EQ(source->counters().decodedPictures, start.decodedPictures);
    EXPECT_EQ(source->counters().conversions, start.conversions);

    // Playing at the clip's own 30 pictures a second: one decode per picture.
    for (int frame = 1; frame <= 30; ++frame)
        ASSERT_TRUE(source->frameAt(CMTimeMake(frame, 30), whole(64, 64)));
    EXPECT_EQ(source->counters().decodedPictures - start.decodedPictures, 30u);
    EXPECT_EQ(source->counters().conversions - start.conversions, 30u);
    EXPECT_EQ(source->counters().seeks, 0u);
}

TEST(VideoFrameSource, JumpingBackSeeksAndTheEndKeepsTheLastPicture)
{
    auto source = openClip("three-seconds.mp4");
    ASSERT_TRUE(source);
    // Just before the end of the clip, so this is its last picture.
    auto last = source->frameAt(millis(2990), whole(64, 64));
    ASSERT_TRUE(last);
    // Past the end the last picture stays on screen.
    auto after = source->frameAt(millis(5000), whole(64, 64));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->get(), last->get());

    const auto beforeRestart = source->counters();
    auto restarted = source->frameAt(millis(0), whole(64, 64));
    ASSERT_TRUE(restarted);
    // Decoding runs forwards, so going back from the end to 0 takes one seek.
    EXPECT_EQ(source->counters().seeks, beforeRestart.seeks + 1);
    EXPECT_NE(restarted->get(), last->get());
    // last is still held, so its pixels are intact and can be compared with the first picture's,
    // 64 * 4 * 64 = 16384 bytes.
    EXPECT_NE(std::memcmp((*restarted)->pixels.get(), (*last)->pixels.get(), 64 * 4 * 64), 0);
}

} // namespace
