/*
 * Serves the picture for a requested time from a two-picture window over the decoder: the current
 * one covers the ticks from its own up to the next one's. A request inside that span reuses the
 * picture, a later one slides the window forward, and a backward or long jump seeks first and then
 * slides. A serial number that changes with the current picture ties the cached conversion to it.
 * One mutex guards this state, and the private helpers expect it to be held.
 */
#include "platform/media/ffmpeg/VideoFrameSource.h"

namespace nv::media {
namespace {

// A jump further ahead than this seeks instead of decoding every picture on the way.
constexpr int64_t kSeekAheadMilliseconds = 2000;

} // namespace

Result<std::unique_ptr<VideoFrameSource>> VideoFrameSource::open(MediaContainer container)
{
    auto decoder = VideoDecoder::open(std::move(container));
    if (!decoder)
        return decoder.error();
    std::unique_ptr<VideoFrameSource> source(new VideoFrameSource(std::move(decoder).value()));
    // Declared after the source, so that an error return unlocks the mutex before the source that
    // owns it is destroyed.
    std::lock_guard lock(source->m_lock);
    bool decoded = false;
    if (auto first = source->decodeInto(source->m_current, source->m_currentTicks, decoded); !first)
        return first.error();
    if (!decoded)
        return Error{"the video has no picture"};
    // Finding no second picture is no error: m_hasNext stays false and the single picture holds
    // for all later times.
    if (auto second = source->decodeInto(source->m_next, source->m_nextTicks, source->m_hasNext); !second)
        return second.error();
    source->m_pictureSerial = 1;
    return source;
}

VideoFrameSource::VideoFrameSource(std::unique_ptr<VideoDecoder> decoder)
    : m_decoder(std::move(decoder))
    , m_current(av_frame_alloc())
    , m_next(av_frame_alloc())
{
}

FrameSourceCounters VideoFrameSource::counters() const
{
    std::lock_guard lock(m_lock);
    return m_counters;
}

std::optional<uint64_t> VideoFrameSource::pictureAt(const CMTime& time) const
{
    std::lock_guard lock(m_lock);
    if (!showsCurrentAt(m_decoder->ticksOf(time)))
        return std::nullopt;
    return m_pictureSerial;
}

bool VideoFrameSource::showsCurrentAt(int64_t ticks) const
{
    // The end is exclusive: with pictures at 0 and 20, tick 19 shows the first and tick 20 the
    // second.
    return ticks >= m_currentTicks && (!m_hasNext || ticks < m_nextTicks);
}

Result<std::shared_ptr<const VideoFrame>> VideoFrameSource::frameAt(const CMTime& time, const PictureWindow& window)
{
    std::lock_guard lock(m_lock);
    if (auto shown = showPictureAt(m_decoder->ticksOf(time)); !shown) {
        // Keep showing the last good picture; a broken stream does not advance again.
        m_hasNext = false;
        return shown.error();
    }
    // The window is part of the key because the same picture at another size or crop needs other
    // pixels.
    if (m_converted && m_convertedSerial == m_pictureSerial && m_convertedWindow == window)
        return m_converted;
    m_converted.reset(); // its memory can take the new picture once drawing has let go of it too
    auto converted = m_converter.convert(*m_current, m_decoder->info().quarterTurns, window);
    if (!converted)
        return converted.error();
    m_converted = std::move(converted).value();
    m_convertedSerial = m_pictureSerial;
    m_convertedWindow = window;
    ++m_counters.conversions;
    m_counters.convertedPixels += static_cast<uint64_t>(m_converted->width) * static_cast<uint64_t>(m_converted->height);
    return m_converted;
}

Result<void> VideoFrameSource::showPictureAt(int64_t ticks)
{
    if (showsCurrentAt(ticks))
        return {};
    // The distance is counted from the next picture. At 600 ticks a second the limit is 1200, so
    // with the next picture at 600, tick 1800 is still reached by decoding and 1801 seeks.
    const int64_t seekAhead = m_decoder->ticksOf(CMTimeMake(kSeekAheadMilliseconds, 1000));
    if (ticks < m_currentTicks || (m_hasNext && ticks - m_nextTicks > seekAhead)) {
        if (auto restarted = restartAt(ticks); !restarted)
            return restarted;
    }
    // Also runs after a seek, which lands on a key frame that may lie well before the request.
    // Pictures passed on the way are decoded but not converted.
    while (m_hasNext && m_nextTicks <= ticks) {
        if (auto advanced = advance(); !advanced)
            return advanced;
    }
    return {};
}

Result<void> VideoFrameSource::restartAt(int64_t ticks)
{
    ++m_counters.seeks;
    if (auto sought = m_decoder->seek(ticks); !sought)
        return sought;
    bool decoded = false;
    if (auto first = decodeInto(m_current, m_currentTicks, decoded); !first)
        return first;
    if (!decoded)
        return Error{"no picture after seeking in the video"};
    ++m_pictureSerial;
    return decodeInto(m_next, m_nextTicks, m_hasNext);
}

// Swapping hands the old current frame to m_next for refilling. The serial moves before decoding
// because the current picture has changed even if the next one fails.
Result<void> VideoFrameSource::advance()
{
    std::swap(m_current, m_next);
    m_currentTicks = m_nextTicks;
    ++m_pictureSerial;
    return decodeInto(m_next, m_nextTicks, m_hasNext);
}

// On an error `decoded` keeps its old value, which is why frameAt clears m_hasNext itself. At the
// end of the stream it becomes false and `ticks` is left as it was.
Result<void> VideoFrameSource::decodeInto(FramePtr& frame, int64_t& ticks, bool& decoded)
{
    av_frame_unref(frame.get());
    auto outcome = m_decoder->decodeNext(*frame);
    if (!outcome)
        return outcome.error();
    decoded = *outcome == DecodeOutcome::Picture;
    if (decoded) {
        ++m_counters.decodedPictures;
        ticks = m_decoder->ticksOf(*frame);
    }
    return {};
}

} // namespace nv::media
