#pragma once
// A player of one item. A new player is paused. While it plays, its current time
// advances with the run loop clock (nv::now()); at the end of the item it stops with
// its current time exactly equal to the item's duration and rate 0, and
// AVPlayerItemDidPlayToEndTimeNotification is posted on the main run loop. A player
// whose item is not ready waits (rate 0, time unknown) and starts advancing when the
// item becomes ready; an item that fails keeps it waiting for ever.
// Players are driven from the main thread; reading them is safe from any thread.

#include "platform/dispatch/Clock.h"
#include "platform/media/AVPlayerItem.h"
#include "platform/media/CMTime.h"
#include "platform/objc/NSObject.h"

#include <memory>
#include <mutex>
#include <optional>

namespace nv {
struct TimerRecord;
}

enum AVPlayerTimeControlStatus : int {
    AVPlayerTimeControlStatusPaused = 0,
    AVPlayerTimeControlStatusWaitingToPlayAtSpecifiedRate = 1,
    AVPlayerTimeControlStatusPlaying = 2,
};

class AVPlayer : public NSObject {
    NV_OBJC_CLASS(AVPlayer, NSObject)
public:
    // What the player is doing, as one state.
    enum class Playback {
        Paused,         // not advancing: never started, paused, or stopped at the end
        WaitingForItem, // told to play, the item is not ready (or never will be)
        Playing,        // advancing with the clock
    };

    static std::shared_ptr<AVPlayer> playerWithPlayerItem(std::shared_ptr<AVPlayerItem> item);
    static std::shared_ptr<AVPlayer> playerWithURL(std::shared_ptr<NSURL> url);

    explicit AVPlayer(std::shared_ptr<AVPlayerItem> item); // through the factories
    ~AVPlayer() override;

    // Playing at the end of the item leaves the player stopped there: seek first.
    void play();
    void pause();
    // Clamped to the item (0 to its duration); continues playing if it was playing.
    void seekToTime(const CMTime& time);

    Playback playback() const;
    AVPlayerTimeControlStatus timeControlStatus() const;
    // 1.0 while advancing, 0.0 otherwise.
    float rate() const;
    // Invalid without an item or while the item is not ready.
    CMTime currentTime() const;
    const std::shared_ptr<AVPlayerItem>& currentItem() const { return m_item; }

    // 0.0 (silent) to 1.0; values outside are clamped. Sound is not played here, the
    // volume is kept for whoever asks.
    float volume() const;
    void setVolume(float volume);

    bool preventsDisplaySleepDuringVideoPlayback() const;
    void setPreventsDisplaySleepDuringVideoPlayback(bool prevents);

private:
    void attachToItem();
    void itemLoaded();
    // Helpers named ...Locked run with m_lock held.
    // Stops the timeline at the end once the clock has passed it; reads call it too.
    void settleLocked(nv::TimePoint now) const;
    nv::Duration positionLocked(nv::TimePoint now) const;
    bool itemReadyLocked() const { return m_itemDuration.has_value(); }
    void startAdvancingLocked(nv::TimePoint now);
    void stopAdvancingLocked(nv::TimePoint now);
    void scheduleEndLocked(nv::TimePoint now);
    void cancelEndLocked();
    void endTimerFired(uint64_t serial);

    const std::shared_ptr<AVPlayerItem> m_item;
    mutable std::mutex m_lock;
    std::optional<nv::Duration> m_itemDuration; // known once the item is ready
    mutable Playback m_playback = Playback::Paused;
    mutable nv::Duration m_position{0};         // at m_anchor while playing, else now
    mutable nv::TimePoint m_anchor{};
    uint64_t m_serial = 0;                      // changes whenever the timeline does
    std::shared_ptr<nv::TimerRecord> m_endTimer;
    float m_volume = 1.0f;
    bool m_preventsDisplaySleep = true;
};
