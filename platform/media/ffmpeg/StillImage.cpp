#include "platform/media/ffmpeg/StillImage.h"

#include "platform/media/ffmpeg/FrameConverter.h"
#include "platform/media/ffmpeg/VideoDecoder.h"

namespace nv::media {
namespace {

Result<FramePtr> toFullRangeYuv(const VideoFrame& picture)
{
    FramePtr converted(av_frame_alloc());
    converted->format = AV_PIX_FMT_YUVJ420P;
    converted->width = picture.width;
    converted->height = picture.height;
    if (av_frame_get_buffer(converted.get(), 0) < 0)
        return Error{"out of memory for a thumbnail"};
    ScalerPtr scaler(sws_getContext(picture.width, picture.height, AV_PIX_FMT_RGB32,
        picture.width, picture.height, AV_PIX_FMT_YUVJ420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!scaler)
        return Error{"no conversion of the picture for JPEG"};
    const uint8_t* const source[4] = {picture.pixels.get(), nullptr, nullptr, nullptr};
    const int sourceStride[4] = {picture.stride, 0, 0, 0};
    sws_scale(scaler.get(), source, sourceStride, 0, picture.height, converted->data, converted->linesize);
    return converted;
}

Result<std::vector<uint8_t>> encodeJpeg(const AVFrame& picture)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec)
        return Error{"no JPEG encoder"};
    CodecContextPtr encoder(avcodec_alloc_context3(codec));
    PacketPtr packet(av_packet_alloc());
    if (!encoder || !packet)
        return Error{"out of memory for a JPEG encoder"};
    encoder->width = picture.width;
    encoder->height = picture.height;
    encoder->pix_fmt = AV_PIX_FMT_YUVJ420P;
    encoder->time_base = AVRational{1, 25};
    encoder->flags |= AV_CODEC_FLAG_QSCALE;
    encoder->global_quality = FF_QP2LAMBDA * 3;
    if (const int opened = avcodec_open2(encoder.get(), codec, nullptr); opened < 0)
        return Error{"cannot open the JPEG encoder: " + errorText(opened)};
    FramePtr frame(av_frame_clone(&picture));
    frame->quality = encoder->global_quality;
    if (const int sent = avcodec_send_frame(encoder.get(), frame.get()); sent < 0)
        return Error{"JPEG encoding failed: " + errorText(sent)};
    if (const int received = avcodec_receive_packet(encoder.get(), packet.get()); received < 0)
        return Error{"JPEG encoding failed: " + errorText(received)};
    return std::vector<uint8_t>(packet->data, packet->data + packet->size);
}

} // namespace

Result<std::vector<uint8_t>> firstPictureAsJpeg(const std::filesystem::path& videoPath)
{
    auto container = openMediaContainer(videoPath);
    if (!container)
        return container.error();
    auto decoder = VideoDecoder::open(std::move(container).value());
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
    auto fullRange = toFullRangeYuv(**upright);
    if (!fullRange)
        return fullRange.error();
    return encodeJpeg(**fullRange);
}

} // namespace nv::media
