// The call screen's scene manager on its own: which boards it shows, when it rebuilds,
// where it puts items on a landscape view, and how its tick loops the videos.

#include "apps/call/CallSceneManager.h"
#include "model/MMLocalSettingManager.h"
#include "model/NewBoards.h"
#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"
#include "platform/media/AVPlayer.h"
#include "platform/media/CMTime.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "tests/platform/media/MediaFixture.h"

using namespace std::chrono_literals;
using nivora::call::OrloModelManager;

namespace nv::test {
namespace {

constexpr const char* kContact = "8613800138000";

class CallSceneManagerTest : public MediaTest {
protected:
    // The deliverable is set before the manager is created, and each test gets a new manager, so
    // no scene or player carries over.
    void SetUp() override
    {
        MediaTest::SetUp();
        NivoraSetDeliverable(NivoraDeliverable::call);
        manager = OrloModelManager::create();
    }
    void TearDown() override
    {
        // The manager goes first, while the media fixture that its players rely on is still up.
        manager.reset();
        MediaTest::TearDown();
    }

    static std::shared_ptr<UIBoardModel> contactBoard(std::vector<std::shared_ptr<UIBoardItemModel>> items,
                                                      bool isInComming = true)
    {
        // The board's name is the contact's key: `build` asks the manager for this same number.
        auto board = nivora::newBoard(kContact, std::move(items));
        UIToolManager::saveModelForContact(*board, isInComming);
        return board;
    }
    std::shared_ptr<UIBoardItemModel> videoItem(const char* clip)
    {
        auto video = nivora::newItem(kUIBoardItemKindVideo, 0, 0, 390, 844);
        video->videoUrl = "file://" + installClip(clip, std::string("/var/mobile/Media/") + clip);
        return video;
    }
    static std::shared_ptr<UIView> superview(double width = 390, double height = 844)
    {
        return UIView::create<UIView>(CGRectMake(0, 0, width, height));
    }
    std::string build(const std::shared_ptr<UIView>& view, bool isInComming = true)
    {
        // Returns the manager's status text, which tells a build, an unneeded refresh and a
        // missing or invalid board apart.
        return manager->addModelViewToSuperView(view, kContact, isInComming);
    }
    static std::string flag() { return MMLocalSettingManager::shared().getValueForKey(MMSettingKey::callScreenNeedRefresh); }

    std::shared_ptr<OrloModelManager> manager;
};

TEST_F(CallSceneManagerTest, ABoardIsShownFromTenUuidCharactersWhileTheGeneralCallBoardNeedsEleven)
{
    struct Row {
        const char* what;
        bool perContact; // else the call slot's board, which the lookup falls back to
        const char* uuid;
        const char* status;
    };
    // Each kind of board is tried one character below its limit and right at it. With ten
    // characters the general board would be refused, so success in the second row can come only
    // from the contact's board.
    const Row rows[] = {
        {"contact board, 9 characters", true, "123456789", "model 无效"},
        {"contact board, 10 characters", true, "1234567890", "success"},
        {"general call board, 10 characters", false, "1234567890", "model 无效"},
        {"general call board, 11 characters", false, "12345678901", "success"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto board = nivora::newBoard(row.perContact ? kContact : "来电", {nivora::newItem(kUIBoardItemKindText, 0, 0, 10, 10)});
        board->uuid = row.uuid;
        // The file exists in every row: the general board is reached by the fall-back.
        UIToolManager::saveModelForContact(row.perContact ? *board : *nivora::newBoard("10086"), true);
        // The board goes into the call slot in every row, so a contact lookup that fails has
        // something to fall back to.
        UIToolManager::applyUIBoardModel(*board, UIBoardSlotCall);
        auto view = superview();
        EXPECT_EQ(build(view), row.status);
        EXPECT_EQ(view->subviews().size(), std::string(row.status) == "success" ? 1u : 0u);
        EXPECT_FALSE(manager->isCreating());
        // Both steps matter for the next row: a contact file left behind would hide the general
        // board, and a scene left in place would make the next view of the same size count as
        // already built.
        UIToolManager::deleteModelForContact(kContact, true);
        manager->removeCallElements();
    }
}

TEST_F(CallSceneManagerTest, TheSizeCheckComesBeforeTheFlagWhichOnlyARealBuildClears)
{
    contactBoard({nivora::newItem(kUIBoardItemKindText, 0, 0, 10, 10)});
    auto view = superview();
    ASSERT_EQ(build(view), "success");
    const auto boardView = view->subviews().at(0);
    EXPECT_EQ(boardView->restorationIdentifier(), "call_boardView");
    EXPECT_EQ(boardView->frame(), view->bounds());

    // The flag asks for a refresh, but the view still measures 390 by 844, so the manager returns
    // before it reaches the flag and leaves it at "1".
    MMLocalSettingManager::shared().saveValue("1", std::string(MMSettingKey::callScreenNeedRefresh));
    EXPECT_EQ(build(view), "home 无需刷新");
    EXPECT_EQ(flag(), "1") << "a set flag does not force a rebuild at the same size";
    EXPECT_EQ(view->subviews().at(0), boardView);
    // Another contact at the same size is not shown either: the check ignores the key.
    EXPECT_EQ(manager->addModelViewToSuperView(superview(), "10086", false), "home 无需刷新");

    // A height of 900 instead of 844 gets past the size check. The scene is rebuilt in the new
    // view, the old one is emptied, and the flag is cleared.
    auto taller = superview(390, 900);
    EXPECT_EQ(build(taller), "success");
    EXPECT_EQ(flag(), "0");
    EXPECT_TRUE(view->subviews().empty()) << "the previous scene is removed";
    EXPECT_EQ(manager->objects().size(), 1u);
}

TEST_F(CallSceneManagerTest, ItemsAreBuiltInOrderBehindEverythingAndScaledOnALandscapeView)
{
    auto label = nivora::newItem(kUIBoardItemKindText, 100, 100, 200, 200);
    auto unknown = nivora::newItem("贴纸", 0, 0, 10, 10);
    auto shortVideo = nivora::newItem(kUIBoardItemKindVideo, 0, 0, 10, 10);
    shortVideo->videoUrl = "file:///ab"; // 10 characters: no player
    auto image = nivora::newItem(kUIBoardItemKindImage, 0, 0, 10, 10);
    contactBoard({label, unknown, shortVideo, image, videoItem("one-second.mp4")});

    auto view = superview(800, 400);
    // Added before the build, so finding the board at index 0 shows that it was put behind
    // existing views and not on top.
    view->addSubview(UIView::create<UIView>(CGRectMake(0, 0, 20, 20))); // the call screen's own
    ASSERT_EQ(build(view), "success");
    const auto boardView = view->subviews().at(0);
    const auto& items = boardView->subviews();
    // Five items give four views. With the unknown kind dropped, the label is at 0, the short
    // video at 1, the image at 2 and the playable video at 3.
    ASSERT_EQ(items.size(), 4u) << "the unknown item gives no view, the rest are built";
    ASSERT_TRUE(std::dynamic_pointer_cast<UILabel>(items[0]));
    // On the view of 800 by 400 the item's x and width of 100 and 200 are doubled, and its y and
    // height of 100 and 200 are halved.
    EXPECT_EQ(items[0]->frame(), CGRectMake(200, 50, 400, 100));
    EXPECT_TRUE(std::dynamic_pointer_cast<UIImageView>(items[2]));
    ASSERT_EQ(manager->players().size(), 1u) << "only the 11-character URL gets a player";
    // The flag reads "1" although the rate is zero: after a build it does not mean that the video
    // runs.
    EXPECT_EQ(manager->players()[0].isPlaying, "1");
    EXPECT_EQ(manager->players()[0].player->rate(), 0.0f) << "a build leaves its players stopped";
}

TEST_F(CallSceneManagerTest, TheTickLoopsVideosOnlyBetweenPlayAndPause)
{
    contactBoard({videoItem("one-second.mp4")});
    ASSERT_EQ(build(superview()), "success");
    // Loading is finished first, so that the zero below means the player was not started, not that
    // its clip was still on its way.
    time.drainBackgroundQueues();
    time.runFor(2s);
    // A reference to the player itself, valid as long as the manager keeps its list of players.
    const auto& player = *manager->players().at(0).player;
    EXPECT_EQ(CMTimeGetSeconds(player.currentTime()), 0.0) << "nothing plays before playCallVideo";

    manager->playCallVideo();
    // Stops the clock between two ticks, after the end was marked and before the restart, so both
    // steps of the loop can be checked separately.
    const auto atItsEnd = [&] { return manager->players()[0].isPlaying == "0"; };
    ASSERT_TRUE(time.runUntil(atItsEnd, 3s));
    EXPECT_EQ(player.rate(), 0.0f) << "marked when it stopped at its end";
    time.runFor(10ms);
    EXPECT_EQ(manager->players()[0].isPlaying, "1");
    EXPECT_EQ(player.rate(), 1.0f) << "restarted from the beginning on the next tick";
    EXPECT_LT(CMTimeGetSeconds(player.currentTime()), 0.05);

    // The video is again at its end, marked but not restarted, when the pause comes. Two seconds
    // hold many ticks, yet none may restart it; after play, 20 ms are enough.
    ASSERT_TRUE(time.runUntil(atItsEnd, 3s));
    manager->pauseCallVideo();
    time.runFor(2s);
    EXPECT_EQ(player.rate(), 0.0f) << "a video at its end waits while paused";
    manager->playCallVideo();
    time.runFor(20ms);
    EXPECT_EQ(player.rate(), 1.0f);
}

TEST_F(CallSceneManagerTest, WithoutAnyBoardTheShownSceneIsRemoved)
{
    contactBoard({nivora::newItem(kUIBoardItemKindText, 0, 0, 10, 10)});
    auto view = superview();
    ASSERT_EQ(build(view), "success");
    UIToolManager::deleteModelForContact(kContact, true);
    // The size differs from the first view's, since the size check would otherwise answer before
    // the missing board is noticed.
    EXPECT_EQ(build(superview(400, 400)), "model 无效");
    EXPECT_TRUE(view->subviews().empty());
    EXPECT_TRUE(manager->objects().empty());
}

} // namespace
} // namespace nv::test
