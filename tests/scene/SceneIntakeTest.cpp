/*
 * Runs the intake that turns the last video of the photo library into the home board and checks
 * which video is chosen, how the counter moves and what is stored. A test adds videos, starts the
 * intake and drains the background queues, because the image manager's answers are handled there.
 * Where the order of the answers matters, the test holds them back and releases them by index.
 * SetUp turns on the setting without which the intake does nothing.
 */
#include "tests/scene/SceneFixture.h"

#include "platform/device/PhotoCatalogue.h"
#include "platform/device/Privacy.h"
#include "platform/media/PHImageManager.h"

namespace nv::test {
namespace {

using nv::device::PhotoKind;
using nv::device::PhotoStorage;

class SceneIntakeTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        settings().saveValue("1", std::string(MMSettingKey::douyinOneStep));
    }

    static MMLocalSettingManager& settings() { return MMLocalSettingManager::shared(); }

    // Adds a video to the photo library and returns the URL it answers with when local.
    std::string addVideo(const std::string& name, PhotoStorage storage = PhotoStorage::OnDevice)
    {
        const std::string path = "/var/mobile/Media/DCIM/" + name;
        // The content is no real film; these tests look at the URL and do not play the file.
        writeDeviceFile(path, "movie bytes");
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a string.
        EXPECT_TRUE(nv::device::addToPhotoCatalogue(PhotoKind::Video, path, storage).ok());
        return "file://" + path;
    }

    // Runs an intake and waits until every answer has been handled.
    void runIntake()
    {
        manager->DYSetHomeScreenVideo();
        time.drainBackgroundQueues();
    }

    static std::string homeVideoUrl()
    {
        // An empty result stands for no usable home video: the board does not have exactly one
        // item, or its item has no URL.
        const auto board = UIToolManager::getHomeModel();
        if (board->items.size() != 1)
            return "";
        return board->items.at(0)->videoUrl.value_or("");
    }
};

TEST_F(SceneIntakeTest, TheLastLocalVideoBecomesTheHomeBoardWithTheCounterInItsName)
{
    addVideo("first.mp4");
    addVideo("second.mp4");
    const std::string third = addVideo("third.mp4");
    runIntake();

    EXPECT_EQ(homeVideoUrl(), third);
    // The counter starts unset, goes up to 1 with this intake, and the new value ends the board's
    // name.
    EXPECT_EQ(settings().getValueForKey(MMSettingKey::douyinCount), "1");
    EXPECT_EQ(settings().getValueForKey(MMSettingKey::homeScreenNeedRefresh), "1");

    const auto library = UIToolManager::getUIBoardModels();
    ASSERT_EQ(library.size(), 1u);
    const auto& board = *library[0];
    EXPECT_EQ(board.name, "抖音净化桌面视频模型:1");
    // The board in the library and the one on the home screen share one uuid, so they are the same
    // board stored in two places.
    EXPECT_EQ(board.uuid, UIToolManager::getHomeModel()->uuid);
    EXPECT_EQ(board.backgroundColorStr, "0,0,0,1");
    const auto& item = *board.items.at(0);
    EXPECT_EQ(item.name, "视频");
    EXPECT_EQ(item.w, "390.0");
    EXPECT_EQ(item.h, "844.0");
    EXPECT_EQ(item.haveVolume, "1");
    EXPECT_EQ(item.borderColorStr, "") << "fields the intake leaves unset are stored empty";
}

TEST_F(SceneIntakeTest, ALastVideoNotOnTheDeviceUsesTheNewestLocalOneCollectedBeforeIt)
{
    addVideo("first.mp4");
    const std::string second = addVideo("second.mp4");
    addVideo("cloud.mp4", PhotoStorage::CloudOnly);

    PHImageManager::defaultManager()->holdAnswers();
    manager->DYSetHomeScreenVideo();
    ASSERT_EQ(PHImageManager::defaultManager()->heldAnswerCount(), 3u);
    // Released in the order of the requests. The cloud video answers last and has no local URL, so
    // the choice falls back to the second one, the latest collected by then.
    PHImageManager::defaultManager()->releaseHeldAnswers({0, 1, 2});
    time.drainBackgroundQueues();
    EXPECT_EQ(homeVideoUrl(), second);
}

TEST_F(SceneIntakeTest, WhenTheLastAnswerComesFirstOnlyWhatWasCollectedByThenCounts)
{
    addVideo("first.mp4");
    addVideo("second.mp4", PhotoStorage::CloudOnly);
    PHImageManager::defaultManager()->holdAnswers();
    manager->DYSetHomeScreenVideo();
    // Index 1 is the last video, and its answer settles the choice while the first video has not
    // answered yet.
    PHImageManager::defaultManager()->releaseHeldAnswers({1});
    time.drainBackgroundQueues();
    EXPECT_EQ(homeVideoUrl(), "") << "nothing local was collected when the last video answered";
    // An intake that finds nothing leaves the counter alone.
    EXPECT_EQ(settings().getValueForKey(MMSettingKey::douyinCount), "");
    // The late answer does bring a local video, but the choice is already over and is not made
    // again.
    PHImageManager::defaultManager()->releaseHeldAnswers({0});
    time.drainBackgroundQueues();
    EXPECT_EQ(homeVideoUrl(), "");
}

TEST_F(SceneIntakeTest, ManyAnswersRacingOnBackgroundThreadsMakeExactlyOneBoard)
{
    // Ends up with the URL of clip39, the one added last.
    std::string last;
    for (int i = 0; i < 40; ++i)
        last = addVideo("clip" + std::to_string(i) + ".mp4");
    runIntake();
    // The answers may be handled in any order across threads, yet one intake must store one board
    // and not one for each answer.
    EXPECT_EQ(UIToolManager::getUIBoardModels().size(), 1u);
    EXPECT_EQ(homeVideoUrl(), last);
}

TEST_F(SceneIntakeTest, TheCounterTreatsNullTextAsZeroAndTheSwitchOffDoesNothing)
{
    addVideo("only.mp4");
    settings().saveValue("(null)", std::string(MMSettingKey::douyinCount));
    runIntake();
    EXPECT_EQ(settings().getValueForKey(MMSettingKey::douyinCount), "1");
    runIntake();
    EXPECT_EQ(settings().getValueForKey(MMSettingKey::douyinCount), "2");
    // The newest board stands first in the library.
    EXPECT_EQ(UIToolManager::getUIBoardModels().at(0)->name, "抖音净化桌面视频模型:2");

    settings().saveValue("0", std::string(MMSettingKey::douyinOneStep));
    runIntake();
    // Still the two boards of the earlier runs: with the switch off the third run added none.
    EXPECT_EQ(UIToolManager::getUIBoardModels().size(), 2u);
}

} // namespace
} // namespace nv::test
