// Playback: each slot is paused or playing; the start and pause operations move it
// between the two, and the 10 ms loop tick restarts every video of a playing slot
// that has reached its end. Looping is done by polling the players, not by their
// end notification: the players stop at the end of their item and the tick sees it.

#include "scene/OrloModelManager.h"

#include "platform/dispatch/NSTimer.h"
#include "platform/foundation/Text.h"
#include "platform/media/AVAudioSession.h"
#include "platform/media/AVPlayer.h"
#include "platform/media/CMTime.h"

namespace {

enum Slot : int { Home = 0, Lock = 1, ControlCenter = 2, SettingsApp = 3, WeChat = 4, Call = 5 };

constexpr double kLoopTickInterval = 0.01;

// Every slot but the lock screen switches the audio session to mixing when it starts,
// so the videos' sound does not interrupt other audio.
bool startSetsAudioCategory(int slot) { return slot != Lock; }

// The lock screen and WeChat resume a player that something else stopped.
bool tickResumesStalledPlayer(int slot) { return slot == Lock || slot == WeChat; }

} // namespace

void OrloModelManager::initTimer()
{
    std::weak_ptr<OrloModelManager> weakSelf = weak_from_this();
    m_timer = NSTimer::scheduledTimer(kLoopTickInterval, true, [weakSelf](NSTimer*) {
        if (auto self = weakSelf.lock())
            self->observerPlayEnd();
    });
}

void OrloModelManager::startSlot(int slot)
{
    if (m_playing[slot])
        return;
    if (startSetsAudioCategory(slot))
        AVAudioSession::sharedInstance()->setCategory(AVAudioSessionCategoryAmbient);
    m_timerCanRun = true;
    m_playing[slot] = true;
    for (const auto& record : *m_players[slot])
        record.player->play();
}

void OrloModelManager::pauseSlot(int slot)
{
    if (!m_playing[slot])
        return;
    m_playing[slot] = false;
    for (const auto& record : *m_players[slot])
        record.player->pause();
}

void OrloModelManager::playHomeVideo() { startSlot(Home); }
void OrloModelManager::pauseHomeVideo() { pauseSlot(Home); }
void OrloModelManager::playLockVideo() { startSlot(Lock); }
void OrloModelManager::pauseLockVideo() { pauseSlot(Lock); }
void OrloModelManager::playControlCenterVideo() { startSlot(ControlCenter); }
void OrloModelManager::pauseControlCenterVideo() { pauseSlot(ControlCenter); }
void OrloModelManager::playNivoraSettingsApp() { startSlot(SettingsApp); }
void OrloModelManager::pauseNivoraSettingsApp() { pauseSlot(SettingsApp); }
void OrloModelManager::playWXVideo() { startSlot(WeChat); }
void OrloModelManager::pauseWXVideo() { pauseSlot(WeChat); }
void OrloModelManager::playCallVideo() { startSlot(Call); }
void OrloModelManager::pauseCallVideo() { pauseSlot(Call); }

void OrloModelManager::pauseAllVideo()
{
    m_timerCanRun = false;
    for (int slot : {Home, Lock, ControlCenter, SettingsApp, WeChat})
        pauseSlot(slot);
}

void OrloModelManager::observerPlayEnd()
{
    if (!m_timerCanRun)
        return;

    for (int slot = Home; slot <= Call; ++slot) {
        if (!m_playing[slot])
            continue;
        // Changes go to a copy of the list, stored back whole after each change, so a
        // list handed out earlier never changes under its holder.
        auto list = *m_players[slot];
        for (auto& record : list) {
            AVPlayer& player = *record.player;
            if (!nv::text::toBool(record.isPlaying)) {
                player.seekToTime(kCMTimeZero);
                player.play();
                record.isPlaying = "1";
                m_players[slot] = std::make_shared<const std::vector<PlayerRecord>>(list);
                continue;
            }
            if (tickResumesStalledPlayer(slot) && player.rate() == 0.0f)
                player.play();
            const auto& item = player.currentItem();
            const double duration = CMTimeGetSeconds(item ? item->duration() : kCMTimeInvalid);
            const double current = CMTimeGetSeconds(item ? player.currentTime() : kCMTimeInvalid);
            // Exactly 1.0: a player stops at its item's end with its time equal to the
            // duration; not-a-number while the item loads compares unequal.
            if (current / duration == 1.0) {
                record.isPlaying = "0";
                m_players[slot] = std::make_shared<const std::vector<PlayerRecord>>(list);
            }
        }
    }
}
