#pragma once
// Decodes the pictures of a file's video stream one after another, in presentation
// order, and can jump back to the key frame at or before a time.

#include "platform/foundation/Result.h"
#include "platform/media/ffmpeg/MediaContainer.h"

#include <memory>

namespace nv::media {

// How many threads decode: every core suits playback, where a picture may come out
// a few packets after its own; one thread gives the first picture from the first
// packet without starting threads, which suits taking a single still.
enum class DecoderThreads {
    EveryCore,
    One,
};

enum class DecodeOutcome {
    Picture,     // the frame was filled with the next picture
    EndOfStream, // every picture has been delivered
};

class VideoDecoder {
public:
    // Takes over an opened container that has a video stream and opens its decoder.
    static Result<std::unique_ptr<VideoDecoder>> open(MediaContainer container,
        DecoderThreads threads = DecoderThreads::EveryCore);

    const MediaInfo& info() const { return m_info; }

    // Fills frame with the next picture. A damaged packet is skipped; an error that
    // leaves no way forward is returned as such.
    Result<DecodeOutcome> decodeNext(AVFrame& frame);

    // Times in the stream's ticks counted from the start of the media, so that time
    // zero is the first picture.
    // Positions the stream so that decoding resumes at the key frame at or before ticks.
    Result<void> seek(int64_t ticks);
    int64_t ticksOf(const CMTime& time) const;
    int64_t ticksOf(const AVFrame& frame) const;

private:
    VideoDecoder(MediaContainer container, CodecContextPtr codec, PacketPtr packet);

    FormatContextPtr m_format;
    CodecContextPtr m_codec;
    PacketPtr m_packet;
    MediaInfo m_info;
    int m_stream;
    AVRational m_timeBase;
    int64_t m_startTicks;
    bool m_inputFinished = false;
};

} // namespace nv::media
