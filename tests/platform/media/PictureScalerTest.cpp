#include "platform/media/ffmpeg/PictureScaler.h"
#include "platform/media/ffmpeg/VideoDecoder.h"
#include "tests/platform/media/TestClips.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/mem.h>
}

#include <cstdlib>
#include <vector>

namespace {

using nv::media::FramePtr;
using nv::media::VideoFrame;

// A colourful test picture with sharp edges (the clip's 64 x 64 test pattern).
FramePtr decodedPicture()
{
    auto decoder = nv::media::VideoDecoder::open(nv::media::openMediaContainer(nv::test::clipPath("three-seconds.mp4")).value());
    EXPECT_TRUE(decoder.ok());
    FramePtr picture(av_frame_alloc());
    EXPECT_EQ((*decoder)->decodeNext(*picture).valueOr(nv::media::DecodeOutcome::EndOfStream), nv::media::DecodeOutcome::Picture);
    return picture;
}

// Pixels with the room the scaler asks for: one more column and row at odd sizes,
// and rows of whole groups of 16 pixels unless tight.
VideoFrame frameOf(int width, int height, bool tight = false)
{
    VideoFrame frame;
    frame.width = width;
    frame.height = height;
    frame.stride = tight ? (width + width % 2) * 4 : (width + 15) / 16 * 16 * 4;
    frame.pixels.reset(static_cast<uint8_t*>(av_malloc(static_cast<size_t>(frame.stride) * (height + 1))));
    return frame;
}

// FFmpeg's scaler scaling and converting in one pass, as the reference.
VideoFrame onePass(const AVFrame& picture, int width, int height)
{
    VideoFrame frame = frameOf(width, height);
    SwsContext* scaler = sws_getContext(picture.width, picture.height, static_cast<AVPixelFormat>(picture.format), width,
                                        height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    uint8_t* destination[4] = {frame.pixels.get()};
    int stride[4] = {frame.stride};
    sws_scale(scaler, picture.data, picture.linesize, 0, picture.height, destination, stride);
    sws_freeContext(scaler);
    return frame;
}

struct Difference {
    double mean = 0;
    int largest = 0;
};

Difference difference(const VideoFrame& a, const VideoFrame& b)
{
    Difference found;
    long total = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(a.pixels.get()[y * a.stride + x * 4 + c] - b.pixels.get()[y * b.stride + x * 4 + c]);
                total += d;
                found.largest = std::max(found.largest, d);
            }
        }
    }
    found.mean = static_cast<double>(total) / (a.width * a.height * 4.0);
    return found;
}

// The two passes (planes scaled, then converted at equal size by the vector code)
// show the picture as the one pass does, at even and odd sizes, enlarged and reduced
// to half; their colour has the picture's own 4:2:0 resolution, which moves the
// sharp colour edges of this test pattern by a pixel. Smaller sizes take the one pass.
TEST(PictureScaler, ScalingInPlanesFirstShowsWhatOnePassShows)
{
    const FramePtr picture = decodedPicture();
    ASSERT_EQ(picture->format, AV_PIX_FMT_YUV420P);
    nv::media::PictureScaler scaler;
    struct Case {
        int width, height;
        bool inOnePass;
        double meanDifference; // below this, in levels per channel
    };
    for (const auto& [width, height, inOnePass, meanDifference] : std::vector<Case>{
             {84, 128, false, 2}, {128, 127, false, 2}, {33, 33, false, 6}, {40, 40, false, 6}, {29, 62, true, 0},
             {64, 17, true, 0}}) {
        VideoFrame scaled = frameOf(width, height);
        ASSERT_TRUE(scaler.scale(*picture, scaled).ok()) << width << "x" << height;
        const VideoFrame reference = onePass(*picture, width + width % 2, height);
        const Difference found = difference(scaled, reference);
        if (inOnePass) {
            EXPECT_EQ(found.largest, 0) << width << "x" << height;
            continue;
        }
        EXPECT_LT(found.mean, meanDifference) << width << "x" << height;
        EXPECT_GT(found.largest, 0) << width << "x" << height << " was not scaled in two passes";
        for (int y = 0; y < height; ++y)
            EXPECT_EQ(scaled.pixels.get()[y * scaled.stride + (width - 1) * 4 + 3], 255) << "opaque, row " << y;
    }
}

TEST(PictureScaler, RowsWithoutRoomForWholeGroupsTakeTheOnePass)
{
    const FramePtr picture = decodedPicture();
    nv::media::PictureScaler scaler;
    VideoFrame scaled = frameOf(84, 127, true);
    ASSERT_TRUE(scaler.scale(*picture, scaled).ok());
    const VideoFrame reference = onePass(*picture, 84, 127);
    EXPECT_EQ(difference(scaled, reference).largest, 0) << "the last 4 pixels of each row are drawn too";
}

} // namespace
