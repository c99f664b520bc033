/*
 * Drives players through loading, playing, pausing, seeking and ending on a virtual clock, and
 * checks position, rate and state at exact moments. The fixture observes the end-of-play
 * notification and collects the items in ends, so tests can count how often an end is posted.
 * Loading needs the clock to run: readyPlayer does this for tests that want a loaded, paused
 * player, while others call play first to see the waiting state or a failure. The last test covers
 * the audio session's category.
 */
#include "platform/media/AVAudioSession.h"
#include "platform/media/AVPlayer.h"
#include "platform/notify/NSNotificationCenter.h"
#include "tests/platform/media/MediaFixture.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Adds an end-of-play observer to the media fixture. Both overrides must call the base versions,
// whose TearDown drains the players' background work.
class AVPlayerTest : public nv::test::MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        m_mainThread = std::this_thread::get_id();
        // No player exists yet, so the observer is not tied to an item. The callback captures this
        // and must be removed before the fixture goes.
        m_observer = NSNotificationCenter::defaultCenter()->addObserverForName(AVPlayerItemDidPlayToEndTimeNotification,
            nullptr, nullptr, [this](const std::shared_ptr<NSNotification>& notification) {
                // Notifications have to arrive on the test's own thread; ends is filled without a
                // lock.
                EXPECT_EQ(std::this_thread::get_id(), m_mainThread);
                ends.push_back(std::dynamic_pointer_cast<AVPlayerItem>(notification->object()));
            });
    }
    void TearDown() override
    {
        // Removed before the base class drains the background queues, so nothing posted during the
        // drain reaches ends.
        NSNotificationCenter::defaultCenter()->removeObserver(m_observer);
        MediaTest::TearDown();
    }

    // Installs the clip, opens it and runs the clock until loading is done. The player comes back
    // paused at zero. The clip name goes into the URL unescaped, so it must hold no spaces or
    // other characters a URL refuses.
    std::shared_ptr<AVPlayer> readyPlayer(const char* clip)
    {
        const std::string path = installClip(clip, std::string("/var/mobile/Media/clips/") + clip);
        auto player = AVPlayer::playerWithURL(NSURL::URLWithString("file://" + path));
        time.runUntilIdle();
        EXPECT_EQ(player->currentItem()->status(), AVPlayerItemStatusReadyToPlay) << player->currentItem()->errorMessage();
        return player;
    }

    // Gives NaN for an invalid time, so unknown times have to be tested with isnan and not with
    // ==.
    static double seconds(const CMTime& t) { return CMTimeGetSeconds(t); }

    std::vector<std::shared_ptr<AVPlayerItem>> ends;

private:
    std::thread::id m_mainThread;
    // The token that removeObserver needs in TearDown.
    id m_observer;
};

TEST_F(AVPlayerTest, ANewPlayerIsPausedAndItsTimesAreUnknownUntilTheItemIsReady)
{
    installClip("three-seconds.mp4", "/var/mobile/Media/a b.mp4");
    // The %20 must be decoded to find the file installed as "a b.mp4".
    auto player = AVPlayer::playerWithURL(NSURL::URLWithString("file:///var/mobile/Media/a%20b.mp4"));
    EXPECT_EQ(player->playback(), AVPlayer::Playback::Paused);
    EXPECT_EQ(player->rate(), 0.0f);
    EXPECT_TRUE(std::isnan(seconds(player->currentItem()->duration())));
    EXPECT_TRUE(std::isnan(seconds(player->currentTime())));

    time.runUntilIdle();
    EXPECT_EQ(seconds(player->currentItem()->duration()), 3.0);
    EXPECT_EQ(seconds(player->currentTime()), 0.0);
    EXPECT_EQ(player->playback(), AVPlayer::Playback::Paused);
    EXPECT_EQ(player->currentItem()->presentationWidth(), 64);
}

TEST_F(AVPlayerTest, AThreeSecondClipStopsExactlyAtItsDurationAndPostsTheEndOnce)
{
    auto player = readyPlayer("three-seconds.mp4");
    player->play();
    EXPECT_EQ(player->rate(), 1.0f);
    time.runFor(1500ms);
    EXPECT_EQ(seconds(player->currentTime()), 1.5);
    EXPECT_TRUE(ends.empty());

    // 1500 + 1499 = 2999 ms, one millisecond before the end: the player must still run and no end
    // may be posted.
    time.runFor(1499ms);
    EXPECT_EQ(player->rate(), 1.0f);
    EXPECT_TRUE(ends.empty());
    time.runFor(1ms);
    const CMTime current = player->currentTime();
    const CMTime duration = player->currentItem()->duration();
    // Compares the times as fractions, so differing timescales do not matter. The position must
    // land on the duration itself, so that progress computed as current / duration reaches exactly
    // 1.
    EXPECT_EQ(CMTimeCompare(current, duration), 0);
    EXPECT_EQ(seconds(current) / seconds(duration), 1.0);
    EXPECT_EQ(player->rate(), 0.0f);
    EXPECT_EQ(player->playback(), AVPlayer::Playback::Paused);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], player->currentItem());

    // It stays at the end, and playing there without a seek does not restart it.
    player->play();
    time.runFor(2s);
    EXPECT_EQ(seconds(player->currentTime()), 3.0);
    EXPECT_EQ(player->rate(), 0.0f);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(AVPlayerTest, SeekToZeroAndPlayRestartsAfterTheEnd)
{
    auto player = readyPlayer("three-seconds.mp4");
    player->play();
    time.runFor(3s);
    ASSERT_EQ(ends.size(), 1u);

    // Seeking away from the end does not resume playback; the rate stays 0 until play is called.
    player->seekToTime(kCMTimeZero);
    EXPECT_EQ(seconds(player->currentTime()), 0.0);
    EXPECT_EQ(player->rate(), 0.0f);
    player->play();
    time.runFor(500ms);
    EXPECT_EQ(seconds(player->currentTime()), 0.5);
    // 500 + 2500 ms reaches the end again. ends still holds the first entry, hence two.
    time.runFor(2500ms);
    EXPECT_EQ(seconds(player->currentTime()), 3.0);
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(AVPlayerTest, PauseKeepsThePositionAndPlayContinuesFromIt)
{
    auto player = readyPlayer("three-seconds-audio.mp4");
    player->play();
    time.runFor(1200ms);
    player->pause();
    EXPECT_EQ(player->rate(), 0.0f);
    // Ten seconds is far beyond the clip's length, so an end still scheduled from before the pause
    // would show up here.
    time.runFor(10s);
    EXPECT_EQ(seconds(player->currentTime()), 1.2);
    EXPECT_TRUE(ends.empty());

    player->play();
    time.runFor(300ms);
    EXPECT_EQ(seconds(player->currentTime()), 1.5);
    // 1.2 + 0.3 + 1.5 = 3.0 seconds of actual playing; the paused time does not count.
    time.runFor(1500ms);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(AVPlayerTest, SeekingWhilePlayingMovesTheEnd)
{
    auto player = readyPlayer("three-seconds.mp4");
    player->play();
    time.runFor(1s);
    // 5/2 is 2.5 seconds. Jumping there from 1.0 leaves 500 ms instead of 2 s, so the end has to
    // be rescheduled: nothing after 499 ms, the notification one millisecond later.
    player->seekToTime(CMTimeMake(5, 2));
    EXPECT_EQ(player->rate(), 1.0f);
    time.runFor(499ms);
    EXPECT_TRUE(ends.empty());
    time.runFor(1ms);
    EXPECT_EQ(ends.size(), 1u);

    // Seeks beyond the item are clamped to it.
    player->seekToTime(CMTimeMake(100, 1));
    EXPECT_EQ(seconds(player->currentTime()), 3.0);
    player->seekToTime(CMTimeMake(-4, 1));
    EXPECT_EQ(seconds(player->currentTime()), 0.0);
}

TEST_F(AVPlayerTest, PlayBeforeTheItemIsReadyStartsWhenItIs)
{
    installClip("three-seconds.mp4", "/var/mobile/Media/early.mp4");
    auto player = AVPlayer::playerWithURL(NSURL::URLWithString("file:///var/mobile/Media/early.mp4"));
    player->play();
    // While waiting, the rate is still 0, so the rate alone cannot tell a waiting player from a
    // paused one; playback and timeControlStatus can.
    EXPECT_EQ(player->playback(), AVPlayer::Playback::WaitingForItem);
    EXPECT_EQ(player->timeControlStatus(), AVPlayerTimeControlStatusWaitingToPlayAtSpecifiedRate);
    EXPECT_EQ(player->rate(), 0.0f);
    time.runUntilIdle();
    EXPECT_EQ(player->playback(), AVPlayer::Playback::Playing);
    // The wait did not use up the clip: it plays its three seconds from the moment the item became
    // ready.
    time.runFor(3s);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(AVPlayerTest, UnplayableUrlsGiveAPlayerThatNeverAdvances)
{
    writeDeviceFile("/var/mobile/Media/notes.mp4", "not a video, only words");
    writeDeviceFile("/var/mobile/Media/empty.mp4", "");
    // No URL, a missing file, a file of words, an empty file, a remote address and a bare path
    // without a scheme.
    const std::vector<std::shared_ptr<NSURL>> urls = {
        nullptr,
        NSURL::URLWithString("file:///var/mobile/Media/missing.mp4"),
        NSURL::URLWithString("file:///var/mobile/Media/notes.mp4"),
        NSURL::URLWithString("file:///var/mobile/Media/empty.mp4"),
        NSURL::URLWithString("https://example.invalid/clip.mp4"),
        NSURL::URLWithString("/var/mobile/Media/notes.mp4"),
    };
    std::vector<std::shared_ptr<AVPlayer>> players;
    for (const auto& url : urls) {
        players.push_back(AVPlayer::playerWithURL(url));
        // Called before loading has failed, so the failure must also end the wait without the rate
        // ever rising.
        players.back()->play();
    }
    time.runFor(10s);
    for (size_t i = 0; i < players.size(); ++i) {
        const auto& player = players[i];
        SCOPED_TRACE(urls[i] ? urls[i]->absoluteString() : "no URL");
        EXPECT_EQ(player->currentItem()->status(), AVPlayerItemStatusFailed);
        EXPECT_FALSE(player->currentItem()->errorMessage().empty());
        EXPECT_EQ(player->rate(), 0.0f);
        // An unknown duration makes the progress ratio NaN, not 0 or 1; callers dividing these
        // times must expect that.
        EXPECT_TRUE(std::isnan(seconds(player->currentTime()) / seconds(player->currentItem()->duration())));
    }
    EXPECT_TRUE(ends.empty());
    // One log line per failed item.
    const std::string log = nv::test::systemLogText();
    EXPECT_EQ(static_cast<size_t>(std::count(log.begin(), log.end(), '\n')), urls.size()) << log;
    EXPECT_NE(log.find("notes.mp4"), std::string::npos);
}

TEST_F(AVPlayerTest, APlayerWithoutAnItemHasAnInvalidTime)
{
    auto player = AVPlayer::playerWithPlayerItem(nullptr);
    player->play();
    time.runFor(1s);
    EXPECT_EQ(player->currentItem(), nullptr);
    // With no item the time is invalid rather than zero, which would read as a real position.
    EXPECT_FALSE(CMTIME_IS_VALID(player->currentTime()));
    EXPECT_EQ(player->rate(), 0.0f);
}

TEST_F(AVPlayerTest, APlayerReleasedWhilePlayingPostsNothing)
{
    auto player = readyPlayer("one-second.mp4");
    player->play();
    // Drops the test's reference in mid-play. The clip's end would fall within the two seconds
    // that follow, so a pending end must not outlive the player.
    player.reset();
    time.runFor(2s);
    EXPECT_TRUE(ends.empty());
}

TEST_F(AVPlayerTest, VolumeAndDisplaySleepAreKept)
{
    auto player = readyPlayer("one-second.mp4");
    EXPECT_EQ(player->volume(), 1.0f);
    player->setVolume(0.0f);
    EXPECT_EQ(player->volume(), 0.0f);
    // Volumes above 1 are clamped: 7 becomes 1.
    player->setVolume(7.0f);
    EXPECT_EQ(player->volume(), 1.0f);
    EXPECT_TRUE(player->preventsDisplaySleepDuringVideoPlayback());
    player->setPreventsDisplaySleepDuringVideoPlayback(false);
    EXPECT_FALSE(player->preventsDisplaySleepDuringVideoPlayback());
}

TEST(AVAudioSession, CategoryIsStateAndUnknownNamesAreRefused)
{
    auto session = AVAudioSession::sharedInstance();
    EXPECT_EQ(session, AVAudioSession::sharedInstance());
    EXPECT_TRUE(session->setCategory(AVAudioSessionCategoryAmbient));
    EXPECT_EQ(session->category(), AVAudioSessionCategoryAmbient);
    nv::Error error;
    EXPECT_FALSE(session->setCategory("loud", &error));
    EXPECT_NE(error.message.find("loud"), std::string::npos);
    // A refused category leaves the earlier one in force.
    EXPECT_EQ(session->category(), AVAudioSessionCategoryAmbient);
}

} // namespace
