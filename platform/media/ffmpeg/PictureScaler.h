#pragma once
// Scales a decoded picture and converts it to the renderer's 32-bit pixels. A 4:2:0
// picture shown at half its size or larger is scaled in its own planes first and then
// converted at its new size: FFmpeg's scaler converts pictures of equal size with its
// vector code, about twice as fast in all as scaling and converting in one pass.
// Other formats and smaller sizes take the one pass.

#include "platform/foundation/Result.h"
#include "platform/media/ffmpeg/FFmpegPointers.h"
#include "platform/media/ffmpeg/VideoFrame.h"

namespace nv::media {

class PictureScaler {
public:
    PictureScaler();

    // Fills `target` (its size and stride) with the whole of `picture`. The target's
    // memory must have room for one more row when its height is odd, and its rows for
    // one more pixel when its width is odd: both are filled and then left unused. Rows
    // with room for a whole number of 16 pixels take the two passes.
    Result<void> scale(const AVFrame& picture, VideoFrame& target);

private:
    Result<void> scalePlanes(const AVFrame& picture, int width, int height);
    Result<void> convert(const AVFrame& picture, int width, int height, VideoFrame& target);

    FramePtr m_planes;         // the scaled picture, still in its 4:2:0 planes
    ScalerPtr m_planeScaler;   // reused while sizes stay the same
    ScalerPtr m_converter;     // to 32-bit pixels
};

} // namespace nv::media
