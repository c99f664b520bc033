/*
 * Feeds the packets of one video stream to FFmpeg's decoder and hands out the pictures,
 * translating between media times and stream ticks. Decoding pulls: each request first asks the
 * codec for a finished picture and reads the file only when the codec wants more input. Demuxer,
 * codec and the end-of-input flag form one position in the stream, so a seek has to reset them
 * together. Ticks seen by callers start at zero, whatever start time the stream declares.
 */
#include "platform/media/ffmpeg/VideoDecoder.h"

#include <string>

namespace nv::media {

Result<std::unique_ptr<VideoDecoder>> VideoDecoder::open(MediaContainer container, DecoderThreads threads)
{
    if (container.videoStream < 0)
        return Error{"the media has no video stream"};
    // Refers to memory owned by the container's format, so the container may be moved away only
    // after the last use, at the end of this function.
    const AVCodecParameters& parameters = *container.format->streams[container.videoStream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters.codec_id);
    if (!codec)
        return Error{std::string("no decoder for video codec ") + avcodec_get_name(parameters.codec_id)};
    CodecContextPtr context(avcodec_alloc_context3(codec));
    PacketPtr packet(av_packet_alloc());
    if (!context || !packet)
        return Error{"out of memory while opening a video decoder"};
    int status = avcodec_parameters_to_context(context.get(), &parameters);
    if (status < 0)
        return Error{"bad video codec parameters: " + errorText(status)};
    // Frame threads on every core: a picture comes out a few packets later, which
    // the receive loop treats as the ordinary "needs more input" outcome.
    context->thread_count = threads == DecoderThreads::One ? 1 : 0;
    context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    // Tells the codec the unit of the packets' timestamps, which are passed on unconverted.
    context->pkt_timebase = container.format->streams[container.videoStream]->time_base;
    status = avcodec_open2(context.get(), codec, nullptr);
    if (status < 0)
        return Error{"cannot open the video decoder: " + errorText(status)};
    return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(container), std::move(context), std::move(packet)));
}

// The time base and start are read through m_format, not the moved-from container, so m_format
// must stay declared before them in the class. A stream without a declared start counts from 0.
VideoDecoder::VideoDecoder(MediaContainer container, CodecContextPtr codec, PacketPtr packet)
    : m_format(std::move(container.format))
    , m_codec(std::move(codec))
    , m_packet(std::move(packet))
    , m_info(container.info)
    , m_stream(container.videoStream)
    , m_timeBase(m_format->streams[m_stream]->time_base)
    , m_startTicks(m_format->streams[m_stream]->start_time == AV_NOPTS_VALUE ? 0 : m_format->streams[m_stream]->start_time)
{
    // Only the video stream is read; the demuxer skips the others' packets cheaply.
    for (unsigned i = 0; i < m_format->nb_streams; ++i)
        if (static_cast<int>(i) != m_stream)
            m_format->streams[i]->discard = AVDISCARD_ALL;
}

Result<DecodeOutcome> VideoDecoder::decodeNext(AVFrame& frame)
{
    for (;;) {
        const int received = avcodec_receive_frame(m_codec.get(), &frame);
        if (received == 0)
            return DecodeOutcome::Picture;
        if (received == AVERROR_EOF)
            return DecodeOutcome::EndOfStream;
        if (received != AVERROR(EAGAIN))
            return Error{"video decoding failed: " + errorText(received)};

        // The decoder needs more input.
        if (m_inputFinished)
            return DecodeOutcome::EndOfStream;
        const int read = av_read_frame(m_format.get(), m_packet.get());
        if (read == AVERROR_EOF) {
            m_inputFinished = true;
            // The null packet puts the codec into draining: the next rounds receive the held
            // pictures until it reports the end.
            avcodec_send_packet(m_codec.get(), nullptr); // drain the pictures still held back
            continue;
        }
        if (read < 0)
            return Error{"reading the video failed: " + errorText(read)};
        // Packets of other streams are checked for here too, so decoding does not depend on the
        // demuxer honouring the discard setting.
        if (m_packet->stream_index == m_stream) {
            const int sent = avcodec_send_packet(m_codec.get(), m_packet.get());
            if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN)) {
                av_packet_unref(m_packet.get());
                return Error{"video decoding failed: " + errorText(sent)};
            }
        }
        // Each read hands over a new packet reference, so it is released on every round, whether
        // it was sent or not.
        av_packet_unref(m_packet.get());
    }
}

Result<void> VideoDecoder::seek(int64_t ticks)
{
    const int64_t target = ticks + m_startTicks;
    const int status = av_seek_frame(m_format.get(), m_stream, target, AVSEEK_FLAG_BACKWARD);
    if (status < 0)
        return Error{"seeking in the video failed: " + errorText(status)};
    // Drops pictures and references from the old position and ends draining, so the codec accepts
    // packets again even after the end was reached.
    avcodec_flush_buffers(m_codec.get());
    m_inputFinished = false;
    return {};
}

int64_t VideoDecoder::ticksOf(const CMTime& time) const
{
    if (!CMTIME_IS_VALID(time))
        return 0;
    // Rounds down so that a picture is not due before its time: 1001 ms at 600 ticks a second is
    // 600.6, which gives 600, and a picture at tick 601 has to wait.
    return av_rescale_q_rnd(time.value, AVRational{1, time.timescale}, m_timeBase, AV_ROUND_DOWN);
}

int64_t VideoDecoder::ticksOf(const AVFrame& frame) const
{
    const int64_t pts = frame.best_effort_timestamp != AV_NOPTS_VALUE ? frame.best_effort_timestamp : frame.pts;
    return pts == AV_NOPTS_VALUE ? 0 : pts - m_startTicks;
}

} // namespace nv::media
