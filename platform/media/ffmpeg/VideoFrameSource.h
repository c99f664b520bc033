#pragma once
// The pictures of a video by time, for drawing. It keeps the picture on screen and
// the one after it, so asking again for a time inside the same picture costs
// nothing, moving on to the next picture costs one decode, and only a jump back or
// far ahead seeks. The converted pixels are kept until the picture or the window
// changes, so a paused video is drawn again without decoding or converting.

#include "platform/foundation/Result.h"
#include "platform/media/ffmpeg/FrameConverter.h"
#include "platform/media/ffmpeg/VideoDecoder.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace nv::media {

// How much work drawing has cost so far; tests and benchmarks read it.
struct FrameSourceCounters {
    uint64_t decodedPictures = 0;
    uint64_t conversions = 0;
    uint64_t convertedPixels = 0;
    uint64_t seeks = 0;
};

class VideoFrameSource {
public:
    // Opens the decoder and decodes the first pictures, which proves the video decodes.
    static Result<std::unique_ptr<VideoFrameSource>> open(MediaContainer container);

    const MediaInfo& info() const { return m_decoder->info(); }

    // The picture shown at `time`, upright and scaled to the window's full size,
    // converted only as far as it covers the window's visible part. Safe from any
    // thread.
    Result<std::shared_ptr<const VideoFrame>> frameAt(const CMTime& time, const PictureWindow& window);

    // The serial number of the picture frameAt would show at `time` when that is the
    // picture it holds now; nullopt when frameAt would move on to another. Neither
    // decodes nor converts. Safe from any thread.
    std::optional<uint64_t> pictureAt(const CMTime& time) const;

    FrameSourceCounters counters() const;

private:
    explicit VideoFrameSource(std::unique_ptr<VideoDecoder> decoder);

    bool showsCurrentAt(int64_t ticks) const;
    Result<void> showPictureAt(int64_t ticks);
    Result<void> restartAt(int64_t ticks);
    Result<void> decodeInto(FramePtr& frame, int64_t& ticks, bool& decoded);
    Result<void> advance();

    mutable std::mutex m_lock;
    std::unique_ptr<VideoDecoder> m_decoder;
    FrameConverter m_converter;
    FramePtr m_current;
    FramePtr m_next;
    int64_t m_currentTicks = 0;
    int64_t m_nextTicks = 0;
    bool m_hasNext = false;
    uint64_t m_pictureSerial = 0; // changes whenever m_current does

    std::shared_ptr<const VideoFrame> m_converted;
    uint64_t m_convertedSerial = 0;
    PictureWindow m_convertedWindow;
    FrameSourceCounters m_counters;
};

} // namespace nv::media
