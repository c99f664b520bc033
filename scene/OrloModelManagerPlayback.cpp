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

using nivora::screenSlot;
using nivora::ScreenSlot;

constexpr double kLoopTickInterval = 0.01;

} // namespace

void OrloModelManager::initTimer()
{
    std::weak_ptr<OrloModelManager> weakSelf = weak_from_this();
    m_timer = NSTimer::scheduledTimer(kLoopTickInterval, true, [weakSelf](NSTimer*) {
        if (auto self = weakSelf.lock())
            self->observerPlayEnd();
    });
}

void OrloModelManager::startSlot(const ScreenSlot& slot)
{
    if (m_playing[slot.code])
        return;
    // Mixing, so the videos' sound does not interrupt other audio.
    if (slot.startSetsAudioCategory)
        AVAudioSession::sharedInstance()->setCategory(AVAudioSessionCategoryAmbient);
    m_timerCanRun = true;
    m_playing[slot.code] = true;
    for (const auto& record : *m_players[slot.code])
        record.player->play();
}

void OrloModelManager::pauseSlot(const ScreenSlot& slot)
{
    if (!m_playing[slot.code])
        return;
    m_playing[slot.code] = false;
    for (const auto& record : *m_players[slot.code])
        record.player->pause();
}

void OrloModelManager::playHomeVideo() { startSlot(screenSlot(UIBoardSlotHome)); }
void OrloModelManager::pauseHomeVideo() { pauseSlot(screenSlot(UIBoardSlotHome)); }
void OrloModelManager::playLockVideo() { startSlot(screenSlot(UIBoardSlotLock)); }
void OrloModelManager::pauseLockVideo() { pauseSlot(screenSlot(UIBoardSlotLock)); }
void OrloModelManager::playControlCenterVideo() { startSlot(screenSlot(UIBoardSlotControlCenter)); }
void OrloModelManager::pauseControlCenterVideo() { pauseSlot(screenSlot(UIBoardSlotControlCenter)); }
void OrloModelManager::playNivoraSettingsApp() { startSlot(screenSlot(UIBoardSlotSettings)); }
void OrloModelManager::pauseNivoraSettingsApp() { pauseSlot(screenSlot(UIBoardSlotSettings)); }
void OrloModelManager::playWXVideo() { startSlot(screenSlot(UIBoardSlotWeChat)); }
void OrloModelManager::pauseWXVideo() { pauseSlot(screenSlot(UIBoardSlotWeChat)); }
void OrloModelManager::playCallVideo() { startSlot(screenSlot(UIBoardSlotCall)); }
void OrloModelManager::pauseCallVideo() { pauseSlot(screenSlot(UIBoardSlotCall)); }

void OrloModelManager::pauseAllVideo()
{
    m_timerCanRun = false;
    // Every slot but the call screen's.
    for (auto code : {UIBoardSlotHome, UIBoardSlotLock, UIBoardSlotControlCenter, UIBoardSlotSettings, UIBoardSlotWeChat})
        pauseSlot(screenSlot(code));
}

void OrloModelManager::observerPlayEnd()
{
    if (!m_timerCanRun)
        return;

    for (const ScreenSlot& slot : nivora::kScreenSlots) {
        if (!m_playing[slot.code])
            continue;
        // Changes go to a copy of the list, stored back whole after each change, so a
        // list handed out earlier never changes under its holder.
        auto list = *m_players[slot.code];
        for (auto& record : list) {
            AVPlayer& player = *record.player;
            if (!nv::text::toBool(record.isPlaying)) {
                player.seekToTime(kCMTimeZero);
                player.play();
                record.isPlaying = "1";
                m_players[slot.code] = std::make_shared<const std::vector<PlayerRecord>>(list);
                continue;
            }
            if (slot.tickResumesStalledPlayer && player.rate() == 0.0f)
                player.play();
            const auto& item = player.currentItem();
            const double duration = CMTimeGetSeconds(item ? item->duration() : kCMTimeInvalid);
            const double current = CMTimeGetSeconds(item ? player.currentTime() : kCMTimeInvalid);
            // Exactly 1.0: a player stops at its item's end with its time equal to the
            // duration; not-a-number while the item loads compares unequal.
            if (current / duration == 1.0) {
                record.isPlaying = "0";
                m_players[slot.code] = std::make_shared<const std::vector<PlayerRecord>>(list);
            }
        }
    }
}
