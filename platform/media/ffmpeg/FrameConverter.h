#pragma once
// Scales a decoded picture and converts it to the renderer's pixel format in one pass,
// then turns it upright when its video is stored turned.

#include "platform/foundation/Result.h"
#include "platform/media/ffmpeg/FFmpegPointers.h"
#include "platform/media/ffmpeg/VideoFrame.h"

namespace nv::media {

class FrameConverter {
public:
    // The picture turned clockwise by `quarterTurns` and scaled to width x height
    // (which may differ in aspect from it).
    Result<std::shared_ptr<const VideoFrame>> convert(const AVFrame& picture, int quarterTurns, int width, int height);

private:
    Result<void> scale(const AVFrame& picture, VideoFrame& target);

    ScalerPtr m_scaler;    // reused while sizes and formats stay the same
    VideoFrame m_unturned; // a turned video's scaled picture before it is turned
};

} // namespace nv::media
