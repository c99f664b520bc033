#include "platform/media/ffmpeg/StillImage.h"

#include "platform/graphics/ImageCodecs.h"
#include "platform/media/ffmpeg/FrameConverter.h"
#include "platform/media/ffmpeg/VideoDecoder.h"

namespace nv::media {
namespace {

// High enough that a thumbnail made from the picture shows no blocks.
constexpr int kJpegQuality = 90;

} // namespace

Result<std::vector<uint8_t>> firstPictureAsJpeg(const std::filesystem::path& videoPath)
{
    auto container = openMediaContainer(videoPath);
    if (!container)
        return container.error();
    // One thread: the first packet gives the picture, and no threads are started
    // for the one picture a thumbnail needs.
    auto decoder = VideoDecoder::open(std::move(container).value(), DecoderThreads::One);
    if (!decoder)
        return decoder.error();
    FramePtr picture(av_frame_alloc());
    auto outcome = (*decoder)->decodeNext(*picture);
    if (!outcome)
        return outcome.error();
    if (*outcome != DecodeOutcome::Picture)
        return Error{"the video has no picture: " + videoPath.string()};
    // Through the player's own conversion, so that a clip stored turned is upright.
    const MediaInfo& info = (*decoder)->info();
    auto upright = FrameConverter().convert(*picture, info.quarterTurns, PictureWindow::whole(info.width, info.height));
    if (!upright)
        return upright.error();
    const VideoFrame& frame = **upright;
    return nv::imagecodecs::encodeJpeg({frame.pixels.get(), frame.width, frame.height, frame.stride}, kJpegQuality);
}

} // namespace nv::media
