/*
 * Runs the timeline as a stored position plus the clock time since an anchor, so nothing ticks
 * while the player plays. The factories subscribe to the item's load; play, pause and seek work
 * under m_lock and first settle the state, in case the clock has passed the end. A main run loop
 * timer reports the end. Starting, pausing while playing and seeking raise m_serial, so a timer
 * set for an earlier timeline is ignored.
 */
#include "platform/media/AVPlayer.h"

#include "platform/dispatch/NSRunLoop.h"
#include "platform/media/MediaClock.h"
#include "platform/notify/NSNotificationCenter.h"

#include <algorithm>

std::shared_ptr<AVPlayer> AVPlayer::playerWithPlayerItem(std::shared_ptr<AVPlayerItem> item)
{
    auto player = objc::make<AVPlayer>(std::move(item));
    // Attaching uses shared_from_this(), which needs a shared_ptr that already owns the player, so
    // the constructor cannot do it.
    player->attachToItem();
    return player;
}

std::shared_ptr<AVPlayer> AVPlayer::playerWithURL(std::shared_ptr<NSURL> url)
{
    return playerWithPlayerItem(AVPlayerItem::playerItemWithURL(std::move(url)));
}

AVPlayer::AVPlayer(std::shared_ptr<AVPlayerItem> item)
    : m_item(std::move(item))
{
}

// A pending end timer is left to fire: it holds the player weakly and finds it gone.
// Cancelling here could reach a run loop already destroyed at process exit.
AVPlayer::~AVPlayer() = default;

void AVPlayer::attachToItem()
{
    if (!m_item)
        return;
    // The item keeps this callback until it has loaded; a strong pointer here would make player
    // and item own each other until then.
    std::weak_ptr<AVPlayer> weakSelf = std::static_pointer_cast<AVPlayer>(shared_from_this());
    m_item->whenLoaded([weakSelf] {
        if (auto self = weakSelf.lock())
            self->itemLoaded();
    });
}

void AVPlayer::itemLoaded()
{
    // The callback also runs for a failed item. m_itemDuration then stays empty, which keeps
    // play() in the waiting state.
    if (m_item->status() != AVPlayerItemStatusReadyToPlay)
        return;
    std::lock_guard lock(m_lock);
    m_itemDuration = nv::media::durationOf(m_item->duration());
    // A seek made before the duration was known had no upper limit, so it is cut to the item here.
    m_position = std::min(m_position, *m_itemDuration);
    if (m_playback == Playback::WaitingForItem)
        startAdvancingLocked(nv::now());
}

void AVPlayer::play()
{
    std::lock_guard lock(m_lock);
    const nv::TimePoint now = nv::now();
    // Turns a run past the end into a stop before the state is looked at: a 10 s item started at 0
    // and left for 12 s becomes paused at 10 s, and the position check below keeps it there.
    settleLocked(now);
    if (m_playback != Playback::Paused)
        return;
    if (!itemReadyLocked()) {
        m_playback = Playback::WaitingForItem;
        return;
    }
    if (m_position < *m_itemDuration)
        startAdvancingLocked(now);
}

void AVPlayer::pause()
{
    std::lock_guard lock(m_lock);
    const nv::TimePoint now = nv::now();
    settleLocked(now);
    if (m_playback == Playback::Playing)
        stopAdvancingLocked(now);
    // Also drops a wait for the item, so an item that loads later does not start by itself.
    m_playback = Playback::Paused;
}

void AVPlayer::seekToTime(const CMTime& time)
{
    if (!CMTIME_IS_VALID(time))
        return;
    std::lock_guard lock(m_lock);
    const nv::TimePoint now = nv::now();
    settleLocked(now);
    nv::Duration target = std::max(nv::media::durationOf(time), nv::Duration::zero());
    // With a 10 s item, a seek to 15 s lands on 10 s and one to -2 s on 0. Without a duration only
    // the lower limit applies, and itemLoaded() does the rest.
    if (itemReadyLocked())
        target = std::min(target, *m_itemDuration);
    m_position = target;
    m_anchor = now;
    ++m_serial;
    if (m_playback == Playback::Playing)
        scheduleEndLocked(now);
}

AVPlayer::Playback AVPlayer::playback() const
{
    std::lock_guard lock(m_lock);
    settleLocked(nv::now());
    return m_playback;
}

// playback() settles under the lock first, so this and rate() report a stop as soon as the clock
// passes the end, even if the end timer has not fired yet.
AVPlayerTimeControlStatus AVPlayer::timeControlStatus() const
{
    switch (playback()) {
    case Playback::Playing:
        return AVPlayerTimeControlStatusPlaying;
    case Playback::WaitingForItem:
        return AVPlayerTimeControlStatusWaitingToPlayAtSpecifiedRate;
    case Playback::Paused:
        break;
    }
    return AVPlayerTimeControlStatusPaused;
}

float AVPlayer::rate() const
{
    return playback() == Playback::Playing ? 1.0f : 0.0f;
}

CMTime AVPlayer::currentTime() const
{
    std::lock_guard lock(m_lock);
    if (!itemReadyLocked())
        return kCMTimeInvalid;
    const nv::TimePoint now = nv::now();
    settleLocked(now);
    const nv::Duration position = positionLocked(now);
    // At the end the time is the item's own duration, so time / duration is exactly 1.
    if (position >= *m_itemDuration)
        return m_item->duration();
    // The end is not rebuilt this way because nanoseconds lose precision: a duration of 1/3 s
    // would come back as 333333333 ns.
    return nv::media::mediaTimeOf(position);
}

float AVPlayer::volume() const
{
    std::lock_guard lock(m_lock);
    return m_volume;
}

void AVPlayer::setVolume(float volume)
{
    std::lock_guard lock(m_lock);
    m_volume = std::clamp(volume, 0.0f, 1.0f);
}

bool AVPlayer::preventsDisplaySleepDuringVideoPlayback() const
{
    std::lock_guard lock(m_lock);
    return m_preventsDisplaySleep;
}

void AVPlayer::setPreventsDisplaySleepDuringVideoPlayback(bool prevents)
{
    std::lock_guard lock(m_lock);
    m_preventsDisplaySleep = prevents;
}

// Leaves m_serial alone, so the pending end timer stays current and still posts its notification
// when a read has already stopped the player.
void AVPlayer::settleLocked(nv::TimePoint now) const
{
    if (m_playback == Playback::Playing && positionLocked(now) >= *m_itemDuration) {
        // Reached the end: stop there. The end timer posts the notification.
        m_position = *m_itemDuration;
        m_anchor = now;
        m_playback = Playback::Paused;
    }
}

nv::Duration AVPlayer::positionLocked(nv::TimePoint now) const
{
    if (m_playback != Playback::Playing)
        return m_position;
    // Playing implies a known duration: play() checks for it and itemLoaded() sets it before
    // either starts the timeline. A position of 4 s anchored 3 s ago gives 7 s.
    return std::min(m_position + (now - m_anchor), *m_itemDuration);
}

void AVPlayer::startAdvancingLocked(nv::TimePoint now)
{
    m_playback = Playback::Playing;
    m_anchor = now;
    ++m_serial;
    scheduleEndLocked(now);
}

void AVPlayer::stopAdvancingLocked(nv::TimePoint now)
{
    m_position = positionLocked(now);
    m_anchor = now;
    ++m_serial;
    cancelEndLocked();
}

void AVPlayer::scheduleEndLocked(nv::TimePoint now)
{
    cancelEndLocked();
    const uint64_t serial = m_serial;
    std::weak_ptr<AVPlayer> weakSelf = std::static_pointer_cast<AVPlayer>(shared_from_this());
    m_endTimer = NSRunLoop::mainRunLoop().scheduleTimer(now + (*m_itemDuration - m_position), nv::Duration::zero(),
        nv::Duration::zero(), [weakSelf, serial] {
            if (auto self = weakSelf.lock())
                self->endTimerFired(serial);
        });
}

void AVPlayer::cancelEndLocked()
{
    if (m_endTimer)
        NSRunLoop::mainRunLoop().cancelTimer(m_endTimer);
    m_endTimer.reset();
}

void AVPlayer::endTimerFired(uint64_t serial)
{
    {
        std::lock_guard lock(m_lock);
        if (serial != m_serial)
            return;
        m_endTimer.reset();
        const nv::TimePoint now = nv::now();
        settleLocked(now);
        if (m_playback == Playback::Playing) { // woken early: wait for the rest
            scheduleEndLocked(now);
            return;
        }
        ++m_serial; // this end is reported once
    }
    // Posted with m_lock released: the mutex is not recursive, so an observer called from here
    // that seeks or replays would otherwise deadlock.
    NSNotificationCenter::defaultCenter()->postNotificationName(AVPlayerItemDidPlayToEndTimeNotification, m_item);
}
