#pragma once
// Cuts out the part of a decoded picture that shows, scales it and converts it to the
// renderer's pixel format (PictureScaler.h), then turns it upright when its video is
// stored turned.

#include "platform/foundation/Result.h"
#include "platform/media/ffmpeg/FFmpegPointers.h"
#include "platform/media/ffmpeg/PictureScaler.h"
#include "platform/media/ffmpeg/PictureWindow.h"
#include "platform/media/ffmpeg/VideoFrame.h"

namespace nv::media {

class FrameConverter {
public:
    FrameConverter();

    // The picture turned clockwise by `quarterTurns` and scaled to the window's full
    // size (which may differ in aspect from it), converted only as far as it covers
    // the window's visible part: the frame says where its pixels lie. The frame's
    // memory is used again for a later picture once every holder has released it.
    Result<std::shared_ptr<const VideoFrame>> convert(const AVFrame& picture, int quarterTurns, const PictureWindow& window);

private:
    Result<std::shared_ptr<VideoFrame>> frameToFill(int width, int height);
    Result<void> scaleCut(const AVFrame& picture, const PixelRect& source, VideoFrame& target);

    FramePtr m_cut;        // the visible part of the picture, sharing its pixels
    PictureScaler m_scaler;
    VideoFrame m_unturned; // a turned video's scaled part before it is turned
    std::shared_ptr<VideoFrame> m_last; // the frame handed out last
};

} // namespace nv::media
