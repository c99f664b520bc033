#include "platform/media/ffmpeg/FrameConverter.h"

#include "platform/media/ffmpeg/PictureCut.h"
#include "platform/media/ffmpeg/PixelTurning.h"

#include <string>

extern "C" {
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
#include <libavutil/pixfmt.h>
}

namespace nv::media {
namespace {

// Rows aligned for the scaler's vector code (av_malloc aligns the start); still a
// valid Cairo stride, which only has to be a multiple of 4. The row of an odd width
// (4 bytes past a multiple of 8) so always has room for one more pixel; an odd
// height gets one more row (PictureScaler.h).
constexpr int kRowAlignment = 64;

Result<void> allocatePixels(VideoFrame& frame, int width, int height)
{
    frame.width = width;
    frame.height = height;
    frame.stride = (width * 4 + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    const int rows = height + height % 2;
    frame.pixels.reset(static_cast<uint8_t*>(av_malloc(static_cast<size_t>(frame.stride) * rows)));
    if (!frame.pixels)
        return Error{"out of memory for a " + std::to_string(width) + "x" + std::to_string(height) + " picture"};
    return {};
}

bool windowIsValid(const PictureWindow& window)
{
    const PixelRect& visible = window.visible;
    return window.fullWidth > 0 && window.fullHeight > 0 && visible.width > 0 && visible.height > 0
        && visible.left >= 0 && visible.top >= 0 && visible.left + visible.width <= window.fullWidth
        && visible.top + visible.height <= window.fullHeight;
}

} // namespace

void PixelBufferFreer::operator()(uint8_t* pixels) const
{
    av_free(pixels);
}

FrameConverter::FrameConverter()
    : m_cut(av_frame_alloc())
{
}

Result<std::shared_ptr<const VideoFrame>> FrameConverter::convert(const AVFrame& picture, int quarterTurns, const PictureWindow& window)
{
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(picture.format));
    if (!format || picture.width <= 0 || picture.height <= 0)
        return Error{"cannot convert a picture without a known size and pixel format"};
    if (!windowIsValid(window))
        return Error{"cannot convert a picture to an empty or misplaced window"};

    // The window in the decoded picture's own orientation.
    const int undo = (4 - quarterTurns) % 4;
    const PictureWindow stored{swapsSides(quarterTurns) ? window.fullHeight : window.fullWidth,
        swapsSides(quarterTurns) ? window.fullWidth : window.fullHeight,
        turnRect(window.visible, window.fullWidth, window.fullHeight, undo)};
    const PictureCut cut = cutFor(picture.width, picture.height, format->log2_chroma_w, format->log2_chroma_h, stored);

    const PixelRect shown = turnRect(cut.scaled, stored.fullWidth, stored.fullHeight, quarterTurns);
    auto fresh = frameToFill(shown.width, shown.height);
    if (!fresh)
        return fresh.error();
    std::shared_ptr<VideoFrame> frame = std::move(fresh).value();
    frame->left = shown.left;
    frame->top = shown.top;
    if (quarterTurns == 0) {
        if (auto scaled = scaleCut(picture, cut.source, *frame); !scaled)
            return scaled.error();
        return std::shared_ptr<const VideoFrame>(std::move(frame));
    }
    if (m_unturned.width != cut.scaled.width || m_unturned.height != cut.scaled.height) {
        if (auto allocated = allocatePixels(m_unturned, cut.scaled.width, cut.scaled.height); !allocated)
            return allocated.error();
    }
    if (auto scaled = scaleCut(picture, cut.source, m_unturned); !scaled)
        return scaled.error();
    turnPixels(m_unturned.pixels.get(), m_unturned.width, m_unturned.height, m_unturned.stride, quarterTurns,
        frame->pixels.get(), frame->stride);
    return std::shared_ptr<const VideoFrame>(std::move(frame));
}

Result<std::shared_ptr<VideoFrame>> FrameConverter::frameToFill(int width, int height)
{
    // Nobody else holding the last frame means nobody reads its pixels any more;
    // filling it again spares the system mapping and clearing fresh pages each time.
    if (m_last && m_last.use_count() == 1 && m_last->width == width && m_last->height == height)
        return m_last;
    auto frame = std::make_shared<VideoFrame>();
    if (auto allocated = allocatePixels(*frame, width, height); !allocated)
        return allocated.error();
    m_last = frame;
    return frame;
}

Result<void> FrameConverter::scaleCut(const AVFrame& picture, const PixelRect& source, VideoFrame& target)
{
    // The cut shares the decoded pixels: only its plane pointers and size differ.
    if (const int referenced = av_frame_ref(m_cut.get(), &picture); referenced < 0)
        return Error{"cannot cut the picture: " + errorText(referenced)};
    m_cut->crop_left = static_cast<size_t>(source.left);
    m_cut->crop_top = static_cast<size_t>(source.top);
    m_cut->crop_right = static_cast<size_t>(picture.width - source.left - source.width);
    m_cut->crop_bottom = static_cast<size_t>(picture.height - source.top - source.height);
    const int cropped = av_frame_apply_cropping(m_cut.get(), AV_FRAME_CROP_UNALIGNED);
    auto scaled = cropped < 0 ? Error{"cannot cut the picture: " + errorText(cropped)} : m_scaler.scale(*m_cut, target);
    av_frame_unref(m_cut.get());
    return scaled;
}

} // namespace nv::media
