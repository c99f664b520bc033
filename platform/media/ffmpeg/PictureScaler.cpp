#include "platform/media/ffmpeg/PictureScaler.h"

#include <string>

extern "C" {
#include <libavutil/pixfmt.h>
}

namespace nv::media {

PictureScaler::PictureScaler()
    : m_planes(av_frame_alloc())
{
}

Result<void> PictureScaler::scale(const AVFrame& picture, VideoFrame& target)
{
    // The vector code serves even sizes only: an odd width or height runs several
    // times slower. The picture is scaled one column and one row larger into the
    // room the target keeps for them.
    const int width = target.width + target.width % 2;
    const int height = target.height + target.height % 2;
    // The converter's vector code writes whole groups of 16 pixels, past the width:
    // rows without room for the last whole group take the one pass.
    const bool roomForGroups = target.stride >= (width + 15) / 16 * 16 * 4;
    // Colour comes at half the size shown: below half the picture's own size it would
    // be coarser than the picture's, which the one pass keeps (thumbnails).
    const bool halfOrLarger = 2 * width >= picture.width && 2 * target.height >= picture.height;
    // Unscaled, the one pass is the vector converter already.
    const bool scaled = width != picture.width || target.height != picture.height;
    if (picture.format != AV_PIX_FMT_YUV420P || !roomForGroups || !halfOrLarger || !scaled)
        return convert(picture, width, target.height, target);
    // Scaled to the height shown; the spare row of an odd height is converted with
    // the rest and left unused.
    NV_TRY(scalePlanes(picture, width, target.height));
    return convert(*m_planes, width, height, target);
}

Result<void> PictureScaler::scalePlanes(const AVFrame& picture, int width, int height)
{
    // One spare luma row for an odd height; 4:2:0 chroma already covers it.
    const int rows = height + height % 2;
    if (m_planes->width != width || m_planes->height != rows || !m_planes->data[0]) {
        av_frame_unref(m_planes.get());
        m_planes->format = AV_PIX_FMT_YUV420P;
        m_planes->width = width;
        m_planes->height = rows;
        if (const int allocated = av_frame_get_buffer(m_planes.get(), 0); allocated < 0)
            return Error{"out of memory for a " + std::to_string(width) + "x" + std::to_string(rows) + " picture: "
                         + errorText(allocated)};
    }
    m_planeScaler.reset(sws_getCachedContext(m_planeScaler.release(), picture.width, picture.height, AV_PIX_FMT_YUV420P,
        width, height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!m_planeScaler)
        return Error{"cannot scale a picture to " + std::to_string(width) + "x" + std::to_string(height)};
    const int scaled = sws_scale(m_planeScaler.get(), picture.data, picture.linesize, 0, picture.height, m_planes->data,
                                 m_planes->linesize);
    if (scaled != height)
        return Error{"picture scaling failed"};
    return {};
}

Result<void> PictureScaler::convert(const AVFrame& picture, int width, int height, VideoFrame& target)
{
    // AV_PIX_FMT_RGB32 is 32-bit ARGB in native byte order, which is Cairo's ARGB32.
    // Video has no transparency, so the opaque pixels are already premultiplied.
    m_converter.reset(sws_getCachedContext(m_converter.release(), picture.width, picture.height,
        static_cast<AVPixelFormat>(picture.format), width, height, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr,
        nullptr));
    if (!m_converter)
        return Error{"no conversion from pixel format " + std::to_string(picture.format) + " to 32-bit RGB"};
    uint8_t* destination[4] = {target.pixels.get(), nullptr, nullptr, nullptr};
    int destinationStride[4] = {target.stride, 0, 0, 0};
    const int rows = sws_scale(m_converter.get(), picture.data, picture.linesize, 0, picture.height, destination,
                               destinationStride);
    if (rows != height)
        return Error{"picture conversion failed"};
    return {};
}

} // namespace nv::media
