#pragma once
// Scales a decoded picture and converts it to the renderer's pixel format in one pass.

#include "platform/foundation/Result.h"
#include "platform/media/ffmpeg/FFmpegPointers.h"
#include "platform/media/ffmpeg/VideoFrame.h"

namespace nv::media {

class FrameConverter {
public:
    // The picture scaled to width x height (which may differ in aspect from it).
    Result<std::shared_ptr<const VideoFrame>> convert(const AVFrame& picture, int width, int height);

private:
    ScalerPtr m_scaler; // reused while sizes and formats stay the same
};

} // namespace nv::media
