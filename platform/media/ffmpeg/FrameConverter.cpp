#include "platform/media/ffmpeg/FrameConverter.h"

#include "platform/media/ffmpeg/PixelTurning.h"

#include <string>

extern "C" {
#include <libavutil/mem.h>
#include <libavutil/pixfmt.h>
}

namespace nv::media {
namespace {

// Rows aligned for the scaler's vector code (av_malloc aligns the start); still a
// valid Cairo stride, which only has to be a multiple of 4.
constexpr int kRowAlignment = 64;

Result<void> allocatePixels(VideoFrame& frame, int width, int height)
{
    frame.width = width;
    frame.height = height;
    frame.stride = (width * 4 + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    frame.pixels.reset(static_cast<uint8_t*>(av_malloc(static_cast<size_t>(frame.stride) * height)));
    if (!frame.pixels)
        return Error{"out of memory for a " + std::to_string(width) + "x" + std::to_string(height) + " picture"};
    return {};
}

} // namespace

void PixelBufferFreer::operator()(uint8_t* pixels) const
{
    av_free(pixels);
}

Result<std::shared_ptr<const VideoFrame>> FrameConverter::convert(const AVFrame& picture, int quarterTurns, int width, int height)
{
    if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0)
        return Error{"cannot convert a picture to an empty size"};
    auto frame = std::make_shared<VideoFrame>();
    if (auto allocated = allocatePixels(*frame, width, height); !allocated)
        return allocated.error();
    if (quarterTurns == 0) {
        if (auto scaled = scale(picture, *frame); !scaled)
            return scaled.error();
        return std::shared_ptr<const VideoFrame>(std::move(frame));
    }

    const int unturnedWidth = swapsSides(quarterTurns) ? height : width;
    const int unturnedHeight = swapsSides(quarterTurns) ? width : height;
    if (m_unturned.width != unturnedWidth || m_unturned.height != unturnedHeight) {
        if (auto allocated = allocatePixels(m_unturned, unturnedWidth, unturnedHeight); !allocated)
            return allocated.error();
    }
    if (auto scaled = scale(picture, m_unturned); !scaled)
        return scaled.error();
    turnPixels(m_unturned.pixels.get(), unturnedWidth, unturnedHeight, m_unturned.stride, quarterTurns,
        frame->pixels.get(), frame->stride);
    return std::shared_ptr<const VideoFrame>(std::move(frame));
}

Result<void> FrameConverter::scale(const AVFrame& picture, VideoFrame& target)
{
    // AV_PIX_FMT_RGB32 is 32-bit ARGB in native byte order, which is Cairo's ARGB32.
    // Video has no transparency, so the opaque pixels are already premultiplied.
    m_scaler.reset(sws_getCachedContext(m_scaler.release(), picture.width, picture.height,
        static_cast<AVPixelFormat>(picture.format), target.width, target.height, AV_PIX_FMT_RGB32,
        SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!m_scaler)
        return Error{"no conversion from pixel format " + std::to_string(picture.format) + " to 32-bit RGB"};
    uint8_t* destination[4] = {target.pixels.get(), nullptr, nullptr, nullptr};
    int destinationStride[4] = {target.stride, 0, 0, 0};
    const int rows = sws_scale(m_scaler.get(), picture.data, picture.linesize, 0, picture.height, destination, destinationStride);
    if (rows != target.height)
        return Error{"picture conversion failed"};
    return {};
}

} // namespace nv::media
