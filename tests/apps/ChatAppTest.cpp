// The messaging app with the messaging-app extension in one process, on the virtual
// clock: the board as the window's back-most view, the app's views made transparent,
// the videos following the app into the background and back, and a board replaced
// while the app runs.

#include "apps/chat/ChatBackground.h"
#include "apps/chat/ChatHooks.h"
#include "hosts/wechat/WeChatApplication.h"
#include "model/MMLocalSettingManager.h"
#include "model/NewBoards.h"
#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"
#include "platform/foundation/HomeDirectory.h"
#include "platform/media/AVPlayer.h"
#include "platform/media/AVPlayerLayer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/containers/UINavigationBar.h"
#include "platform/ui/containers/UINavigationController.h"
#include "platform/ui/tables/UITableView.h"
#include "scene/OrloModelManager.h"
#include "tests/hosts/HostLaunch.h"
#include "tests/platform/media/MediaFixture.h"

using namespace std::chrono_literals;

namespace nv::test {
namespace {

namespace wechat = nv::hosts::wechat;
using nivora::chat::chatState;

constexpr const char* kContainer = "/var/mobile/Containers/Data/Application/5E3C5A8C-WECHAT";

class ChatAppWithExtension : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        nv::setHomeDirectory(kContainer); // the app's home is its data container
        std::filesystem::create_directories(devicefs::resolve(std::string(kContainer) + "/Documents"));
        wechat::registerClasses();
        nivora::chat::startChatExtension(); // as the app loads its extensions
        restartProcess();
    }
    void TearDown() override
    {
        wechat::reset();
        restartProcess();
        nv::setHomeDirectory("/var/mobile");
        MediaTest::TearDown();
    }
    // What a new run of the app starts from.
    static void restartProcess()
    {
        chatState() = {};
        OrloModelManager::shared()->removeModelViewWithIdentifier("4");
    }

    // A messaging-app board (written into the app's container, as the panel does) of
    // one whole-screen video with an opaque background.
    std::shared_ptr<UIBoardModel> applyVideoBoard(const char* name = "微信")
    {
        auto video = nivora::newItem(kUIBoardItemKindVideo, 0, 0, 390, 844);
        video->videoUrl = "file://" + installClip("three-seconds.mp4", "/var/mobile/Media/DCIM/three-seconds.mp4");
        auto board = nivora::newBoard(name, {video});
        board->backgroundColorStr = "20,30,40,1";
        UIToolManager::applyUIBoardModel(*board, UIBoardSlotWeChat);
        return board;
    }
    void launch()
    {
        launchHost(wechat::kApplicationClassName, time);
        nv::app::becomeActive();
        settle(100ms);
    }
    void settle(nv::Duration duration)
    {
        time.drainBackgroundQueues();
        time.runFor(duration);
    }
    std::shared_ptr<UIWindow> window() { return wechat::screen().window; }
    std::shared_ptr<UIView> boardView()
    {
        const auto& subviews = window()->subviews();
        return !subviews.empty() && subviews[0]->restorationIdentifier() == "4" ? subviews[0] : nullptr;
    }
    std::shared_ptr<AVPlayer> boardPlayer()
    {
        auto layer = std::dynamic_pointer_cast<AVPlayerLayer>(boardView()->subviews().at(0)->layer()->sublayers().at(0));
        return layer ? layer->player() : nullptr;
    }
    // The app's views whose description names `part`, with their heights.
    std::vector<std::shared_ptr<UIView>> viewsDescribedAs(std::string_view part)
    {
        std::vector<std::shared_ptr<UIView>> found;
        forEachView(window(), [&](const std::shared_ptr<UIView>& view) {
            if (objc::description(view).find(part) != std::string::npos)
                found.push_back(view);
        });
        return found;
    }
    template <typename T>
    std::vector<std::shared_ptr<T>> viewsOf()
    {
        std::vector<std::shared_ptr<T>> found;
        forEachView(window(), [&](const std::shared_ptr<UIView>& view) {
            if (auto typed = std::dynamic_pointer_cast<T>(view); typed && view->restorationIdentifier() != "4")
                found.push_back(typed);
        });
        return found;
    }
};

TEST_F(ChatAppWithExtension, AValidBoardIsTheWindowsFirstSubviewBehindTransparentViews)
{
    applyVideoBoard();
    launch();
    const auto board = boardView();
    ASSERT_TRUE(board);
    EXPECT_EQ(board->backgroundColor(), UIColor::colorWithRed(20 / 255.0, 30 / 255.0, 40 / 255.0, 1))
        << "the board view keeps its own background";
    ASSERT_TRUE(boardPlayer());
    EXPECT_EQ(boardPlayer()->rate(), 1.0f);

    for (const auto& blur : viewsDescribedAs("VisualEffect")) {
        const double height = blur->frame().size.height;
        SCOPED_TRACE(height);
        EXPECT_EQ(blur->alpha(), height == 50 ? 1.0 : 0.0) << "bar blurs of the listed heights only";
    }
    for (const char* part : {"UISearchBarBackground", "TextFieldImageBackgroundView"}) {
        SCOPED_TRACE(part);
        const auto views = viewsDescribedAs(part);
        ASSERT_FALSE(views.empty());
        for (const auto& view : views)
            EXPECT_EQ(view->alpha(), 0.0);
    }
    for (const auto& table : viewsOf<UITableView>())
        EXPECT_EQ(table->backgroundColor(), UIColor::clearColor());
    for (const auto& button : viewsOf<UIButton>())
        EXPECT_EQ(button->backgroundColor(), UIColor::clearColor());
    const auto tabs = wechat::screen().tabs;
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(tabs->viewControllers().at(0));
    ASSERT_TRUE(navigation);
    ASSERT_TRUE(navigation->navigationBar()->shadowImage());
    EXPECT_TRUE(navigation->navigationBar()->shadowImage()->isEmpty());
}

TEST_F(ChatAppWithExtension, EachControllerLoadWritesTheBoardsNameOnce)
{
    applyVideoBoard("我的微信");
    launch();
    const size_t before = systemLogText().size();
    objc::make<UIViewController>()->view(); // loads it
    const std::string log = systemLogText().substr(before);
    EXPECT_EQ(log.find("********boardModel:我的微信********"), log.rfind("********boardModel:"));
    EXPECT_NE(log.find("********boardModel:我的微信********"), std::string::npos);
}

TEST_F(ChatAppWithExtension, TheVideosPauseInTheBackgroundAndPlayAtOnceOnReturn)
{
    applyVideoBoard();
    launch();
    const auto player = boardPlayer();
    nv::app::resignActive();
    nv::app::enterBackground();
    settle(1s);
    EXPECT_EQ(player->rate(), 0.0f);
    nv::app::becomeActive();
    EXPECT_EQ(player->rate(), 1.0f);
}

TEST_F(ChatAppWithExtension, AReplacedBoardChangesNothingUntilTheAppStartsAgain)
{
    applyVideoBoard();
    launch();
    const auto first = boardView();
    auto replacement = applyVideoBoard("新的");
    MMLocalSettingManager::shared().saveValue("1", std::string(MMSettingKey::weChatNeedRefresh));
    window()->setNeedsLayout();
    settle(1s);
    EXPECT_EQ(boardView(), first);

    wechat::reset();
    restartProcess();
    launch();
    ASSERT_TRUE(boardView());
    EXPECT_NE(boardView(), first);
}

TEST_F(ChatAppWithExtension, WithoutAValidBoardTheAppLooksAsUsual)
{
    launch();
    EXPECT_FALSE(chatState().active());
    EXPECT_FALSE(boardView());
    for (const auto& blur : viewsDescribedAs("VisualEffect"))
        EXPECT_EQ(blur->alpha(), 1.0);
    for (const auto& table : viewsOf<UITableView>())
        EXPECT_NE(table->backgroundColor(), UIColor::clearColor());
}

} // namespace
} // namespace nv::test
