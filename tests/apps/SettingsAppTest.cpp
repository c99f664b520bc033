// The Settings app with the Settings-app extension in one process, on the virtual
// clock: the board behind transparent pages, the separator switch, page fades, and
// the videos following the app into the background and back.

#include "apps/settings/SettingsAppBackground.h"
#include "apps/settings/SettingsAppHooks.h"
#include "scene/OrloModelManager.h"
#include "hosts/preferences/PreferencesApplication.h"
#include "model/MMLocalSettingManager.h"
#include "model/NewBoards.h"
#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"
#include "platform/media/AVPlayer.h"
#include "platform/media/AVPlayerLayer.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/containers/UINavigationBar.h"
#include "platform/ui/tables/UITableView.h"
#include "tests/hosts/HostLaunch.h"
#include "tests/platform/media/MediaFixture.h"

using namespace std::chrono_literals;

namespace nv::test {
namespace {

namespace settings = nv::hosts::settings;
using nivora::settingsapp::settingsAppState;

class SettingsAppWithExtension : public MediaTest {
protected:
    void SetUp() override
    {
        MediaTest::SetUp();
        settings::registerClasses();
        nivora::settingsapp::startSettingsAppExtension(); // as the app loads its extensions
        settingsAppState() = {};                           // a fresh process
        OrloModelManager::shared()->removeModelViewWithIdentifier("3");
    }
    void TearDown() override
    {
        settings::reset();
        settingsAppState() = {};
        MediaTest::TearDown();
    }

    static void set(std::string_view key, const std::string& value)
    {
        MMLocalSettingManager::shared().saveValue(value, std::string(key));
    }
    // A Settings-app board of one whole-screen video, as the panel applies it.
    void applyVideoBoard()
    {
        auto video = nivora::newItem(kUIBoardItemKindVideo, 0, 0, 390, 844);
        video->videoUrl = "file://" + installClip("three-seconds.mp4", "/var/mobile/Media/DCIM/three-seconds.mp4");
        auto board = nivora::newBoard("设置", {video});
        board->backgroundColorStr = "20,30,40,1";
        UIToolManager::applyUIBoardModel(*board, UIBoardSlotSettings);
    }
    void launch()
    {
        launchHost(settings::kApplicationClassName, time);
        nv::app::becomeActive();
        settle(300ms);
    }
    void settle(nv::Duration duration)
    {
        time.drainBackgroundQueues();
        time.runFor(duration);
    }

    UINavigationController& navigation() { return *settings::screen().navigation; }
    std::shared_ptr<UIView> boardView()
    {
        for (const auto& view : navigation().wrapperView()->subviews())
            if (view->restorationIdentifier() == "3")
                return view;
        return nullptr;
    }
    std::shared_ptr<AVPlayer> boardPlayer()
    {
        auto board = boardView();
        if (!board)
            return nullptr;
        auto layer = std::dynamic_pointer_cast<AVPlayerLayer>(board->subviews().at(0)->layer()->sublayers().at(0));
        return layer ? layer->player() : nullptr;
    }
    std::vector<std::shared_ptr<UITableView>> tables()
    {
        std::vector<std::shared_ptr<UITableView>> found;
        forEachView(settings::screen().window, [&](const std::shared_ptr<UIView>& view) {
            if (auto table = std::dynamic_pointer_cast<UITableView>(view))
                found.push_back(table);
        });
        return found;
    }
    void push(const char* row)
    {
        ASSERT_TRUE(driver.tapText(row).ok());
        settle(1s);
    }

    nv::ui::TouchDriver driver{[this](nv::Duration d) { time.runFor(d); }};
};

TEST_F(SettingsAppWithExtension, WithTheSwitchOnAndAValidBoardTheBoardShowsBehindTransparentPages)
{
    set(MMSettingKey::customType, "1");
    applyVideoBoard();
    launch();

    const auto bar = navigation().navigationBar();
    EXPECT_TRUE(bar->isTranslucent());
    ASSERT_TRUE(bar->backgroundImageForBarMetrics(UIBarMetrics::Default));
    EXPECT_TRUE(bar->backgroundImageForBarMetrics(UIBarMetrics::Default)->isEmpty());
    ASSERT_TRUE(bar->shadowImage());
    EXPECT_TRUE(bar->shadowImage()->isEmpty());

    const auto board = boardView();
    ASSERT_TRUE(board);
    EXPECT_EQ(navigation().wrapperView()->subviews().at(0), board) << "behind the page";
    EXPECT_EQ(board->backgroundColor(), UIColor::colorWithRed(20 / 255.0, 30 / 255.0, 40 / 255.0, 1))
        << "the board view keeps its own background";
    for (const auto& table : tables())
        EXPECT_EQ(table->backgroundColor(), UIColor::clearColor());
    EXPECT_EQ(navigation().topViewController()->view()->backgroundColor(), UIColor::clearColor());
    ASSERT_TRUE(boardPlayer());
    EXPECT_EQ(boardPlayer()->rate(), 1.0f);
}

TEST_F(SettingsAppWithExtension, WithoutTheSwitchOrWithoutAValidBoardTheAppLooksAsUsual)
{
    struct Row {
        const char* what;
        const char* masterSwitch;
        bool board;
    };
    const Row rows[] = {{"switch never set", nullptr, true}, {"switch off", "0", true}, {"no board", "1", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.masterSwitch)
            set(MMSettingKey::customType, row.masterSwitch);
        if (row.board)
            applyVideoBoard();
        else
            UIToolManager::applyUIBoardModel(UIBoardModel(), UIBoardSlotSettings); // cleared as the panel clears it
        launch();
        EXPECT_FALSE(settingsAppState().active());
        EXPECT_FALSE(boardView());
        EXPECT_FALSE(navigation().navigationBar()->backgroundImageForBarMetrics(UIBarMetrics::Default));
        for (const auto& table : tables()) {
            EXPECT_NE(table->backgroundColor(), UIColor::clearColor());
            EXPECT_EQ(table->separatorStyle(), UITableViewCellSeparatorStyle::SingleLine);
        }
        settings::reset();
        SetUp();
    }
}

TEST_F(SettingsAppWithExtension, TheSeparatorSwitchHoldsWithTheMasterSwitchOffAndTablesKeepTheirBackgrounds)
{
    set(MMSettingKey::removeSettingsTableLine, "1");
    launch();
    ASSERT_FALSE(tables().empty());
    for (const auto& table : tables()) {
        EXPECT_EQ(table->separatorStyle(), UITableViewCellSeparatorStyle::None);
        EXPECT_NE(table->backgroundColor(), UIColor::clearColor());
    }
}

TEST_F(SettingsAppWithExtension, PushingAPageFadesTheOldPageOutAndTheNewInWhileTheBoardStaysStill)
{
    set(MMSettingKey::customType, "1");
    applyVideoBoard();
    launch();
    const auto board = boardView();
    const auto root = navigation().topViewController();
    ASSERT_TRUE(driver.tapText("通用").ok());
    time.runFor(100ms);
    const float leaving = root->view()->layer()->presentationOpacity(time.now());
    EXPECT_GT(leaving, 0.0f);
    EXPECT_LT(leaving, 1.0f) << "the leaving page is fading out";
    EXPECT_TRUE(board->layer()->animationKeys().empty());
    time.runFor(200ms);
    EXPECT_EQ(root->view()->layer()->presentationOpacity(time.now()), 0.0f) << "faded out after a quarter second";
    settle(1s);
    const auto page = navigation().topViewController();
    ASSERT_NE(page, root);
    EXPECT_EQ(root->view()->alpha(), 0.0);
    EXPECT_EQ(page->view()->alpha(), 1.0);
    EXPECT_EQ(boardView(), board) << "the same board in the same container";
    EXPECT_EQ(board->frame(), navigation().wrapperView()->bounds());
}

TEST_F(SettingsAppWithExtension, TheBackgroundPausesTheVideosAndTheyStartAgainAFifthOfASecondAfterReturning)
{
    set(MMSettingKey::customType, "1");
    applyVideoBoard();
    launch();
    const auto player = boardPlayer();
    ASSERT_TRUE(player && player->rate() == 1.0f);
    nv::app::resignActive();
    nv::app::enterBackground();
    settle(1s);
    EXPECT_EQ(player->rate(), 0.0f);

    nv::app::becomeActive();
    settle(150ms);
    EXPECT_EQ(player->rate(), 0.0f);
    settle(100ms);
    EXPECT_EQ(player->rate(), 1.0f);
    EXPECT_EQ(boardPlayer(), player) << "an unchanged board is not rebuilt";
}

TEST_F(SettingsAppWithExtension, TurningTheSwitchOnWhileTheAppRunsChangesNothingUntilItStartsAgain)
{
    applyVideoBoard();
    launch();
    set(MMSettingKey::customType, "1");
    push("通用");
    nv::app::resignActive();
    nv::app::becomeActive();
    settle(1s);
    EXPECT_FALSE(boardView());

    settings::reset();
    launch();
    EXPECT_TRUE(boardView());
}

} // namespace
} // namespace nv::test
