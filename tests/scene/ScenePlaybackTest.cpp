/*
 * Plays short videos in the scene manager's slots on the test clock and checks the player's rate
 * and position against the isPlaying mark in the slot's record. A shared helper builds a slot;
 * advancing time then moves both the players and the 10 ms tick that loops ended videos. Looping
 * takes two ticks: one marks an ended video "0", the next plays it from zero and marks it "1"
 * again. Pausing through the manager changes the slot's state, while pausing a player directly
 * leaves the slot counted as playing.
 */
#include "tests/scene/SceneFixture.h"

#include "platform/media/AVAudioSession.h"
#include "platform/media/AVPlayer.h"

#include <cmath>

namespace nv::test {
namespace {

using namespace std::chrono_literals;

class ScenePlaybackTest : public SceneTest {
protected:
    // Builds a slot holding one video of the clip and lets its item load.
    std::shared_ptr<AVPlayer> buildVideoSlot(int slot, const char* clip = "three-seconds.mp4")
    {
        applyBoard(slot, {videoItem(clip)});
        const std::string identifier = std::to_string(slot);
        // EXPECT rather than ASSERT, because a fatal googletest assertion cannot be used in a
        // function that returns a value.
        EXPECT_EQ(manager->addModelViewToSuperView(hostView(), identifier), "success");
        loadPlayers();
        return players(slot).at(0).player;
    }
    static double seconds(const CMTime& time) { return CMTimeGetSeconds(time); }
};

TEST_F(ScenePlaybackTest, AVideoAtItsEndIsMarkedThenRestartedFromZeroOnTheNextTick)
{
    const auto player = buildVideoSlot(0);
    ASSERT_EQ(player->rate(), 1.0f);

    // Tick by tick up to the moment the 3-second video stops at its end.
    time.runFor(3000ms);
    EXPECT_EQ(seconds(player->currentTime()), 3.0);
    EXPECT_EQ(player->rate(), 0.0f);
    EXPECT_EQ(players(0)[0].isPlaying, "0") << "the tick at the end marks the record";

    time.runFor(10ms);
    EXPECT_EQ(players(0)[0].isPlaying, "1");
    EXPECT_EQ(player->rate(), 1.0f);
    EXPECT_LT(seconds(player->currentTime()), 0.011) << "restarted from zero";

    // The clip ends 3000 ms after its restart and the tick 10 ms later restarts it, so about 90 ms
    // of the next round have played, just under the 0.1 s limit.
    time.runFor(3100ms);
    EXPECT_EQ(player->rate(), 1.0f) << "loops again";
    EXPECT_LT(seconds(player->currentTime()), 0.1);
}

TEST_F(ScenePlaybackTest, StartingAndPausingAreIdempotentAndTheAudioCategoryIsSetOnceExceptOnTheLockScreen)
{
    auto session = AVAudioSession::sharedInstance();
    // The session is shared across the process, so the test counts from this value instead of from
    // zero.
    const int before = session->setCategoryCount();

    manager->playLockVideo();
    EXPECT_EQ(session->setCategoryCount(), before) << "the lock screen leaves the audio session alone";
    EXPECT_TRUE(manager->lockPlaying());
    EXPECT_TRUE(manager->timerCanRun());

    manager->playHomeVideo();
    EXPECT_EQ(session->setCategoryCount(), before + 1);
    EXPECT_EQ(session->category(), AVAudioSessionCategoryAmbient);
    manager->playHomeVideo();
    EXPECT_EQ(session->setCategoryCount(), before + 1) << "a second start changes nothing";

    manager->pauseHomeVideo();
    manager->pauseHomeVideo();
    EXPECT_FALSE(manager->homePlaying());
    EXPECT_TRUE(manager->timerCanRun()) << "only pauseAllVideo stops the tick";
}

TEST_F(ScenePlaybackTest, AStalledLockScreenPlayerIsResumedAndAStalledHomePlayerIsNot)
{
    const auto lock = buildVideoSlot(1);
    const auto home = buildVideoSlot(0);
    time.runFor(500ms);
    lock->pause();
    home->pause();

    time.runFor(10ms);
    EXPECT_EQ(lock->rate(), 1.0f);
    EXPECT_EQ(home->rate(), 0.0f);
    const double homePosition = seconds(home->currentTime());

    // The direct pause left the slot counted as playing, and starting a playing slot changes
    // nothing, so it has to be paused through the manager first.
    manager->pauseHomeVideo();
    manager->playHomeVideo();
    EXPECT_EQ(home->rate(), 1.0f) << "starting the slot again plays on";
    EXPECT_EQ(seconds(home->currentTime()), homePosition) << "from where it was";
}

TEST_F(ScenePlaybackTest, PauseAllVideoStopsTheTickAndSparesTheCallSlot)
{
    const auto call = buildVideoSlot(5);
    const auto home = buildVideoSlot(0);

    manager->pauseAllVideo();
    EXPECT_FALSE(manager->timerCanRun());
    EXPECT_FALSE(manager->homePlaying());
    EXPECT_EQ(home->rate(), 0.0f);
    EXPECT_TRUE(manager->callPlaying());
    EXPECT_EQ(call->rate(), 1.0f);

    // With the tick stopped, the call video that reaches its end is not restarted.
    time.runFor(3500ms);
    EXPECT_EQ(call->rate(), 0.0f);
    // Marking is the tick's work, so the record still reads "1" although the player stopped at 3
    // s.
    EXPECT_EQ(players(5)[0].isPlaying, "1");

    manager->playHomeVideo();
    // Two ticks are needed: the first marks the ended call video, the second restarts it.
    time.runFor(20ms);
    EXPECT_EQ(call->rate(), 1.0f) << "any start lets the tick loop the call video again";
}

TEST_F(ScenePlaybackTest, AVideoThatEndedJustBeforeAPauseRestartsFromZeroWhenStartedAgain)
{
    const auto player = buildVideoSlot(0);
    time.runFor(3000ms);
    ASSERT_EQ(players(0)[0].isPlaying, "0");
    manager->pauseHomeVideo();
    // pauseHomeVideo leaves the tick running, so ten ticks pass the marked record here without
    // restarting it.
    time.runFor(100ms);
    EXPECT_EQ(players(0)[0].isPlaying, "0") << "records of a paused slot do not change";

    manager->playHomeVideo();
    time.runFor(10ms);
    EXPECT_EQ(players(0)[0].isPlaying, "1");
    EXPECT_LT(seconds(player->currentTime()), 0.011);
}

TEST_F(ScenePlaybackTest, AnUnplayableVideoIsRecordedAndLeftAlone)
{
    auto broken = nivora::newItem("视频", 0, 0, 100, 100);
    writeDeviceFile("/var/mobile/Media/broken.mp4", "not a movie");
    broken->videoUrl = "file:///var/mobile/Media/broken.mp4";
    applyBoard(0, {broken});
    ASSERT_EQ(manager->addModelViewToSuperView(hostView(), "0"), "success");
    loadPlayers();
    time.runFor(1000ms);
    ASSERT_EQ(players(0).size(), 1u);
    EXPECT_EQ(players(0)[0].isPlaying, "1");
    // The time of an unplayable item is not a number, and NaN compares equal to nothing, so only
    // isnan can check it.
    EXPECT_TRUE(std::isnan(seconds(players(0)[0].player->currentTime())));
}

} // namespace
} // namespace nv::test
