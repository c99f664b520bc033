// The panel's first page inside the Settings app: the menu's rows, its switches, the
// release notes, the clear dialog and the shell restart.

#include "model/UIToolManager.h"
#include "panel/MMHistoryUpdateVC.h"
#include "panel/MMSwitchCell.h"
#include "panel/NivoraExtrasViewController.h"
#include "panel/RunCommand.h"
#include "platform/device/URLOpening.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/alerts/UIAlertController.h"
#include "platform/ui/containers/UINavigationController.h"
#include "tests/panel/PanelFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/time.h>

using namespace std::chrono_literals;

namespace nv::test {
namespace {

namespace fs = std::filesystem;

// Null means either that nothing is presented or that the presented controller is not an alert.
std::shared_ptr<UIAlertController> shownAlert(const std::shared_ptr<UIViewController>& presented)
{
    return std::dynamic_pointer_cast<UIAlertController>(presented);
}

// Looks through the visible cells alone, so a row scrolled out of view gives null just like a name
// that does not exist.
std::shared_ptr<MMSwitchCell> switchCellNamed(UITableView& table, std::string_view name)
{
    for (const auto& cell : table.visibleCells())
        if (auto row = std::dynamic_pointer_cast<MMSwitchCell>(cell); row && row->model() && row->model()->name == name)
            return row;
    return nullptr;
}

class PanelMenu : public PanelTest {
protected:
    // Taps the switch view through the touch driver instead of setting its value, so the menu's
    // own handling runs. A failed ASSERT here leaves this helper, not the test that called it.
    void flipSwitch(std::string_view name)
    {
        auto cell = switchCellNamed(*menu().table(), name);
        ASSERT_TRUE(cell) << name;
        ASSERT_TRUE(driver.tapView(*cell->mmSwitch()).ok());
        settle();
    }
    // Closes the alert on screen with its button.
    void answer(std::string_view button) { tapText(button); }
};

TEST_F(PanelMenu, TheMenuShowsItsSixteenRowsInOrderWithTheStoredVersion)
{
    launch();
    openPanel();
    // The number is the row's type, which decides its cell: 0 for the three switches (rows 0 to
    // 2), 1 for the nine arrow rows (3 to 11), 2 for the four buttons (12 to 15). Rows 3 and 12,
    // checked at the end, are the first of their kinds.
    const std::vector<std::pair<std::string, std::int32_t>> expected{
        {"启用", 0}, {"不显示相册视频", 0}, {"抖音一键设置桌面视频", 0},
        {"设置桌面视频", 1}, {"设置锁屏视频", 1}, {"设置控制中心视频", 1}, {"设置通话视频", 1},
        {"设置联系人通话视频", 1},
        {"设置'设置'视频(需要重启'设置'APP)", 1}, {"设置'微信'视频(需要重启'微信'APP)", 1},
        {"高级功能", 1}, {"附加功能", 1},
        {"清除设置", 2}, {"加入QQ交流群", 2}, {"Nivora功能介绍", 2}, {"高级功能使用教程", 2},
    };
    std::vector<std::pair<std::string, std::int32_t>> shown;
    for (const auto& row : menu().dataArray())
        shown.emplace_back(row->name, row->type);
    EXPECT_EQ(shown, expected);
    // The fifteen rows of before keep their tags 0 to 14 in order; the contacts' row,
    // below the call screen's, has a tag of its own.
    std::vector<std::int64_t> tags;
    for (const auto& row : menu().dataArray())
        tags.push_back(row->tag);
    // Row 7 holds the contacts' tag, so from there on the tag is the row number less one: row 8
    // has tag 7 and row 15 has tag 14.
    EXPECT_EQ(tags, (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 6, WallpaperBundleMainView::TagContactCallVideo, 7, 8, 9,
                                               10, 11, 12, 13, 14}));
    EXPECT_GT(WallpaperBundleMainView::TagContactCallVideo, WallpaperBundleMainView::TagTeach);
    EXPECT_EQ(navigation().topViewController()->title(), "Nivora");
    EXPECT_EQ(setting(MMSettingKey::version), "1.4.3");
    auto credit = std::dynamic_pointer_cast<UILabel>(menu().table()->tableHeaderView()->subviews().at(1));
    ASSERT_TRUE(credit);
    EXPECT_NE(credit->text().find("\n版本号:1.4.3"), std::string::npos);
    // Every row is 44 points high and shows its name in its own kind of cell.
    auto& table = *menu().table();
    EXPECT_EQ(table.rectForRowAtIndexPath(*NSIndexPath::indexPathForRow(3, 0)).size.height, 44);
    EXPECT_TRUE(switchCellNamed(table, "启用"));
    EXPECT_NE(objc::description(table.cellForRowAtIndexPath(*NSIndexPath::indexPathForRow(3, 0))).find("MMArrowCell"),
              std::string::npos);
    EXPECT_NE(objc::description(table.cellForRowAtIndexPath(*NSIndexPath::indexPathForRow(12, 0))).find("MMButtonCell"),
              std::string::npos);
}

// The notice is looked up as a substring, so it may be just a part of the alert's message.
struct SwitchCase {
    const char* row;
    std::string_view key;
    const char* notice; // the alert's message when turned on, or null
};

TEST_F(PanelMenu, EachSwitchStoresOneOrZeroAndTheFirstTwoExplainThemselves)
{
    const SwitchCase cases[] = {
        {"启用", MMSettingKey::customType, nullptr},
        {"不显示相册视频", MMSettingKey::notShowAlbum, WallpaperBundleMainView::kFolderNotice},
        {"抖音一键设置桌面视频", MMSettingKey::douyinOneStep, "此功能需要配合抖音清理插件"},
    };
    launch();
    openPanel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // A key that was never written reads as an empty string; "0" appears once the switch has
        // been turned off.
        EXPECT_EQ(setting(c.key), "");
        flipSwitch(c.row);
        EXPECT_EQ(setting(c.key), "1");
        auto alert = shownAlert(presented());
        if (c.notice) {
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->alertTitle(), "注意");
            EXPECT_NE(alert->message().value_or("").find(c.notice), std::string::npos);
            // The alert has to be gone before the second flip, because turning the switch off must
            // leave nothing presented.
            answer("知道了");
        } else {
            EXPECT_FALSE(alert);
        }
        flipSwitch(c.row);
        EXPECT_EQ(setting(c.key), "0");
        EXPECT_FALSE(presented());
    }
}

TEST_F(PanelMenu, APadRefusesTheMasterSwitch)
{
    const auto phone = device::currentProfile();
    auto pad = device::padProfile();
    pad.screenSize = phone.screenSize; // the same page sizes, only the model differs
    device::setCurrentProfile(pad);
    launch();
    openPanel();
    flipSwitch("启用");
    // The profile is global to the process. It is put back before the checks, so a failing ASSERT
    // cannot leave later tests running on a pad.
    device::setCurrentProfile(phone);
    // The refused tap still writes the key: it ends as "0", not as the empty string of an
    // untouched setting.
    EXPECT_EQ(setting(MMSettingKey::customType), "0");
    auto alert = shownAlert(presented());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "暂不支持IPad");
}

TEST_F(PanelMenu, ReturningFromAPageRebuildsTheMenuFromTheStore)
{
    launch();
    openPanel();
    auto before = m_root->bundleMainView();
    tapText("附加功能");
    ASSERT_TRUE(std::dynamic_pointer_cast<NivoraExtrasViewController>(navigation().topViewController()));
    // Written while another page covers the panel, so the old menu's switch knows nothing of it.
    // The switch can be on afterwards only if the menu was built again from the store.
    store(MMSettingKey::customType, "1");
    ASSERT_TRUE(driver.tapView(*navigation().navigationBar()->backButton()).ok());
    // The old menu goes at once; the new one comes 10 ms later.
    time.runFor(5ms);
    // Half way through the 10 ms, either the view is empty or the controller still hands out the
    // old menu; both are accepted, a new menu is not.
    EXPECT_TRUE(m_root->view()->subviews().empty() || m_root->bundleMainView() == before);
    settle();
    ASSERT_NE(m_root->bundleMainView(), before);
    EXPECT_TRUE(menu().dataArray().front()->isSwitchOn);
    EXPECT_TRUE(switchCellNamed(*menu().table(), "启用")->mmSwitch()->isOn());
}

TEST_F(PanelMenu, ReleaseNotesShowOnTheFirstAppearanceOfAVersionOnly)
{
    launch(/*notesSeen=*/false);
    openPanel();
    auto notes = std::dynamic_pointer_cast<MMHistoryUpdateVC>(presented());
    ASSERT_TRUE(notes);
    // The mark's key is the version string itself, the same one that launch stores when the notes
    // count as seen.
    EXPECT_EQ(setting("1.4.3"), "1");
    ASSERT_EQ(notes->dataArray().size(), 2u);
    EXPECT_EQ(notes->dataArray()[0].title, "当前版本1.4.3");
    EXPECT_EQ(notes->dataArray()[1].title, "Nivora功能介绍");
    // Each title above its message, the entries one under the other.
    std::vector<double> tops;
    for (const auto& label : notes->scroll()->subviews())
        tops.push_back(label->frame().origin.y);
    // Two entries with a title and a message each make four labels. Their tops, taken in subview
    // order, must not decrease.
    ASSERT_EQ(tops.size(), 4u);
    EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end()));
    tapText("我知道了");
    EXPECT_FALSE(presented());

    // Going to another page and back makes the panel appear a second time, now with the version
    // marked.
    tapText("附加功能");
    ASSERT_TRUE(driver.tapView(*navigation().navigationBar()->backButton()).ok());
    settle();
    EXPECT_FALSE(presented());

    // A new version shows its notes again.
    store(MMSettingKey::version, "1.4.2");
    tapText("附加功能");
    ASSERT_TRUE(driver.tapView(*navigation().navigationBar()->backButton()).ok());
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<MMHistoryUpdateVC>(presented()));
}

TEST_F(PanelMenu, NotesThatCouldNotBePresentedStayUnseen)
{
    launch(/*notesSeen=*/false);
    // Something else is on screen when the panel appears: its notes cannot show.
    auto blocking = UIViewController::create();
    // In UIKit this style leaves the presenter's view in the window, where a plain full-screen
    // presentation takes it out; the panel pushed underneath can therefore still appear.
    blocking->setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
    navigation().presentViewController(blocking, false);
    settle();
    openPanel();
    ASSERT_EQ(m_root->view()->window(), navigation().view()->window()); // the panel did appear
    EXPECT_EQ(presented(), blocking);
    // The mark stays empty when the presentation does not happen, so the notes are not lost for a
    // later appearance.
    EXPECT_EQ(setting("1.4.3"), "");
}

TEST_F(PanelMenu, LinksOpenOnlyWhereAnApplicationTakesThem)
{
    launch();
    openPanel();
    // No QQ on this device: the group row opens nothing; the tutorial opens in the browser.
    tapText("加入QQ交流群");
    EXPECT_TRUE(device::openedURLs().empty());
    // From here both schemes have a taker. The list was empty until now, so its two entries must
    // be the group link and then the tutorial.
    ASSERT_TRUE(device::setOpenableSchemes({"https", "mqqapi"}).ok());
    tapText("加入QQ交流群");
    menu().teach();
    settle();
    const auto opened = device::openedURLs();
    ASSERT_EQ(opened.size(), 2u);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(opened[0].rfind("mqqapi://", 0), 0u);
    EXPECT_EQ(opened[1].rfind("https://", 0), 0u);
    // Row 15 is the last one; scrolling to it brings row 14, the one tapped next, into view.
    menu().table()->scrollToRowAtIndexPath(*NSIndexPath::indexPathForRow(15, 0), false);
    settle();
    tapText("Nivora功能介绍");
    EXPECT_TRUE(std::dynamic_pointer_cast<MMHistoryUpdateVC>(presented()));
}

// What one action must change; whatever is not listed must stay as it was filled in. Clearing the
// call screen empties both call addresses and raises no refresh flag, while clearing everything
// raises the call screen's flag too.
struct ClearCase {
    const char* action;
    std::vector<long> clearedSlots;
    std::vector<std::string_view> refreshKeys;
    bool callVideosCleared;
};

TEST_F(PanelMenu, TheClearDialogEmptiesWhatEachActionNames)
{
    const ClearCase cases[] = {
        {"清除桌面", {0}, {MMSettingKey::homeScreenNeedRefresh}, false},
        {"清除锁屏界面", {1}, {MMSettingKey::lockScreenNeedRefresh}, false},
        {"清除控制中心", {2}, {MMSettingKey::controlCenterNeedRefresh}, false},
        {"清除通话界面", {}, {}, true},
        {"清除‘设置’(需重启'设置'app)", {3}, {MMSettingKey::settingsNeedRefresh}, false},
        {"清除所有", {0, 1, 2, 3, 5},
         {MMSettingKey::homeScreenNeedRefresh, MMSettingKey::lockScreenNeedRefresh, MMSettingKey::controlCenterNeedRefresh,
          MMSettingKey::settingsNeedRefresh, MMSettingKey::weChatNeedRefresh, MMSettingKey::callScreenNeedRefresh},
         true},
        {"取消", {}, {}, false},
    };
    launch();
    openPanel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Each case fills all six slots again, so nothing cleared by an earlier action can pass
        // for the work of this one.
        for (long slot = 0; slot <= 5; ++slot) {
            auto board = std::make_shared<UIBoardModel>();
            board->uuid = UIToolManager::getUUID();
            UIToolManager::applyUIBoardModel(*board, slot);
        }
        // Reset after the models are applied, so a flag that reads "1" later was raised by the
        // dialog's action.
        for (const auto& slot : nivora::kScreenSlots)
            store(slot.needRefreshKey, "0");
        store(MMSettingKey::incomingCallUrl, "file:///in.mp4");
        store(MMSettingKey::outgoingCallUrl, "file:///out.mp4");

        tapText("清除设置");
        auto dialog = shownAlert(presented());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->alertTitle(), "选择您想要清除的页面");
        std::vector<std::string> titles;
        for (const auto& action : dialog->actions())
            titles.push_back(action->title().value_or(""));
        EXPECT_EQ(titles, (std::vector<std::string>{"清除桌面", "清除锁屏界面", "清除控制中心", "清除通话界面",
                                                    "清除‘设置’(需重启'设置'app)", "清除‘微信’(需重启'微信'app)",
                                                    "清除所有", "取消"}));
        tapText(c.action);

        for (long slot = 0; slot <= 5; ++slot) {
            const bool cleared = std::find(c.clearedSlots.begin(), c.clearedSlots.end(), slot) != c.clearedSlots.end();
            if (slot != UIBoardSlotWeChat) { // no messaging app in this device
                // Checks both directions: after clearing the lock screen, slot 1 must have no
                // valid model, and slots such as 0 and 2 must still have theirs.
                EXPECT_EQ(!UIToolManager::getModelForSlot(slot)->isValid(), cleared) << "slot " << slot;
            }
        }
        for (const auto& slot : nivora::kScreenSlots) {
            // Compared for the whole table of slots, so a flag raised for a screen that the action
            // does not name fails as well.
            const bool set = std::find(c.refreshKeys.begin(), c.refreshKeys.end(), slot.needRefreshKey) != c.refreshKeys.end();
            EXPECT_EQ(setting(slot.needRefreshKey), set ? "1" : "0") << slot.needRefreshKey;
        }
        EXPECT_EQ(setting(MMSettingKey::incomingCallUrl), c.callVideosCleared ? "" : "file:///in.mp4");
        EXPECT_EQ(setting(MMSettingKey::outgoingCallUrl), c.callVideosCleared ? "" : "file:///out.mp4");
    }
}

// A folder first on PATH whose "killall" writes down its arguments instead of
// signalling anything: the machine's own killall is never reached.
class RestartCommand : public PanelMenu {
protected:
    void SetUp() override
    {
        PanelMenu::SetUp();
        m_bin = root() / "test-bin";
        fs::create_directories(m_bin);
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it can run. It appends, so a second call would show as a second line.
        std::ofstream(m_bin / "killall") << "#!/bin/sh\necho \"$@\" >> " << (root() / "killall-calls").string() << "\n";
        fs::permissions(m_bin / "killall", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        // Copied before setenv, which may invalidate the pointer that getenv returned.
        m_savedPath = path ? path : "";
        // PATH now holds this folder alone. Commands run by these tests must be shell built-ins,
        // like the script's echo, or be given with their full path, like /bin/sleep below.
        setenv("PATH", m_bin.c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", m_savedPath.c_str(), 1);
        PanelMenu::TearDown();
    }
    // A file that does not exist reads as an empty string, which stands for killall not having
    // run.
    std::string calls() const
    {
        std::ifstream in(root() / "killall-calls");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path m_bin;
    std::string m_savedPath;
};

TEST_F(RestartCommand, ConfirmRunsTheKillCommandAndCancelRunsNothing)
{
    launch();
    openPanel();
    tapText("注销");
    auto dialog = shownAlert(presented());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->alertTitle(), "注销设备");
    tapText("取消");
    EXPECT_EQ(calls(), "");
    tapText("注销");
    tapText("确定");
    // Equality with a single line also shows that the earlier cancel added nothing and that
    // confirming ran the command once.
    EXPECT_EQ(calls(), "-9 SpringBoard\n");
}

TEST_F(RestartCommand, AnInterruptedWaitStillWaitsForTheCommandToEnd)
{
    // A timer signal without restart interrupts the wait several times.
    struct sigaction quiet {};
    // An empty handler is needed: an ignored signal would not interrupt a wait, and the default
    // action would end the process. The flags stay zero, so SA_RESTART is not set and a blocked
    // wait returns with EINTR.
    quiet.sa_handler = [](int) {};
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGALRM, &quiet, &previous), 0);
    // Interval and first delay are both 20,000 microseconds, so a command of 0.2 seconds sees
    // about ten signals.
    itimerval every20ms{{0, 20000}, {0, 20000}};
    ASSERT_EQ(setitimer(ITIMER_REAL, &every20ms, nullptr), 0);
    const fs::path done = root() / "done";
    // The file is written after the sleep, so a run_cmd that gave up at the first interruption
    // would return before it exists.
    run_cmd(("/bin/sleep 0.2; echo > " + done.string()).c_str());
    itimerval off{};
    // The timer stops before the old handler returns; a late SIGALRM under the default action
    // would end the test process.
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
    EXPECT_TRUE(fs::exists(done));
}

} // namespace
} // namespace nv::test
