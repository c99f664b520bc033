// Every screen slot with its own rules: the needs-refresh flag it reads and clears,
// the status text of an unchanged call, its playing flag and its start and pause
// operations, whether starting it sets the audio session, and whether the loop tick
// resumes a player that something else paused.

#include "tests/scene/SceneFixture.h"

#include "platform/media/AVAudioSession.h"
#include "platform/media/AVPlayer.h"

namespace nv::test {
namespace {

using namespace std::chrono_literals;

struct SlotCase {
    const char* identifier;
    const char* flagKey;   // "" for the call slot, which has none
    const char* unchanged; // status of a second call; the call slot is always rebuilt
    bool (OrloModelManager::*playing)() const;
    void (OrloModelManager::*start)();
    void (OrloModelManager::*pause)();
    bool startSetsAudioCategory;
    bool tickResumesStalledPlayer;
};

const SlotCase kSlots[] = {
    {"0", "NIVORA_HOMESCREEN_MODEL_NEEDREFRESH", "home 无需刷新", &OrloModelManager::homePlaying,
     &OrloModelManager::playHomeVideo, &OrloModelManager::pauseHomeVideo, true, false},
    {"1", "NIVORA_LOCKSCREEN_MODEL_NEEDREFRESH", "lock 无需刷新", &OrloModelManager::lockPlaying,
     &OrloModelManager::playLockVideo, &OrloModelManager::pauseLockVideo, false, true},
    {"2", "NIVORA_CCSCREEN_MODEL_NEEDREFRESH", "cc 无需刷新", &OrloModelManager::controlCenterPlaying,
     &OrloModelManager::playControlCenterVideo, &OrloModelManager::pauseControlCenterVideo, true, false},
    {"3", "NIVORA_PSSCREEN_MODEL_NEEDREFRESH", "设置 无需刷新", &OrloModelManager::psPlaying,
     &OrloModelManager::playNivoraSettingsApp, &OrloModelManager::pauseNivoraSettingsApp, true, false},
    {"4", "NIVORA_WXSCREEN_MODEL_NEEDREFRESH", "设置 无需刷新", &OrloModelManager::wxPlaying,
     &OrloModelManager::playWXVideo, &OrloModelManager::pauseWXVideo, true, true},
    {"5", "", "success", &OrloModelManager::callPlaying, &OrloModelManager::playCallVideo,
     &OrloModelManager::pauseCallVideo, true, false},
};

class SceneSlotTable : public SceneTest {
protected:
    static std::string setting(std::string_view key) { return MMLocalSettingManager::shared().getValueForKey(key); }
    static bool playingSlots(const OrloModelManager& manager, const SlotCase& only)
    {
        for (const SlotCase& slot : kSlots)
            if ((manager.*slot.playing)() != (&slot == &only))
                return false;
        return true;
    }
};

TEST_F(SceneSlotTable, EverySlotFollowsItsOwnRules)
{
    auto session = AVAudioSession::sharedInstance();
    for (const SlotCase& slot : kSlots) {
        SCOPED_TRACE(std::string("slot ") + slot.identifier);
        manager = OrloModelManager::create();
        const int code = slot.identifier[0] - '0';
        applyBoard(code, {videoItem("three-seconds.mp4")});
        if (*slot.flagKey)
            MMLocalSettingManager::shared().saveValue("1", std::string(slot.flagKey));

        const auto host = hostView();
        const int categoriesBefore = session->setCategoryCount();
        ASSERT_EQ(manager->addModelViewToSuperView(host, slot.identifier), "success");
        EXPECT_EQ(session->setCategoryCount(), categoriesBefore + (slot.startSetsAudioCategory ? 1 : 0));
        if (*slot.flagKey) {
            EXPECT_EQ(setting(slot.flagKey), "0") << "the build clears the flag";
        }
        EXPECT_TRUE(playingSlots(*manager, slot)) << "the build starts this slot and no other";
        ASSERT_EQ(players(code).size(), 1u);
        EXPECT_EQ(manager->addModelViewToSuperView(host, slot.identifier), slot.unchanged);

        // The slot's own pause and start operations.
        const auto player = players(code).at(0).player;
        loadPlayers();
        (manager.get()->*slot.pause)();
        EXPECT_FALSE((manager.get()->*slot.playing)());
        EXPECT_EQ(player->rate(), 0.0f);
        (manager.get()->*slot.start)();
        EXPECT_TRUE(playingSlots(*manager, slot));
        EXPECT_EQ(player->rate(), 1.0f);

        // A player paused behind the slot's back.
        time.runFor(500ms);
        player->pause();
        time.runFor(10ms);
        EXPECT_EQ(player->rate(), slot.tickResumesStalledPlayer ? 1.0f : 0.0f);
    }
}

} // namespace
} // namespace nv::test
