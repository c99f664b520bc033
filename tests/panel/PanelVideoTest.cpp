// One-step boards, the custom video folder, the video picker and the menu's video
// flows.

#include "model/UIToolManager.h"
#include "panel/CustomVideoFolder.h"
#include "panel/OneStepManager.h"
#include "panel/SelectVideoVC.h"
#include "platform/device/PhotoCatalogue.h"
#include "platform/foundation/NSURL.h"
#include "platform/media/PHImageManager.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/alerts/UIAlertController.h"
#include "platform/ui/containers/UINavigationController.h"
#include "tests/panel/PanelFixture.h"
#include "tests/platform/media/TestClips.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>

using namespace std::chrono_literals;

namespace nv::test {
namespace {

namespace fs = std::filesystem;

// The helpers expect a fixed order: files and settings first, then openPicker(), because the
// picker gathers its videos when it opens.
class PanelVideo : public PanelTest {
protected:
    // A file in the custom folder (any bytes: the folder is listed, not decoded).
    void putCustomFile(const std::string& path)
    {
        // The path may name a subfolder, such as "sub/e.mp4"; its folder is made before the file
        // is written.
        const fs::path file = devicefs::resolve(std::string("/var/mobile/Media/nivora/video/") + path);
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "video";
    }
    // A clip added to the photo library.
    void addLibraryVideo(const std::string& name, device::PhotoStorage storage = device::PhotoStorage::OnDevice)
    {
        const std::string path = "/var/mobile/Media/DCIM/" + name;
        fs::create_directories(devicefs::resolve(path).parent_path());
        // Each library video is a copy of one real clip, so that a thumbnail can be made from it.
        // Only the names differ.
        fs::copy_file(clipPath("one-second.mp4"), devicefs::resolve(path), fs::copy_options::overwrite_existing);
        ASSERT_TRUE(device::addToPhotoCatalogue(device::PhotoKind::Video, path, storage));
    }
    // Opens the picker from the row; the library answers in the order asked.
    std::shared_ptr<SelectVideoVC> openPicker(std::string_view row = "设置桌面视频")
    {
        launch();
        openPanel();
        auto& library = *PHImageManager::defaultManager();
        // Answers are held back before the row is tapped, since opening the picker sends the
        // requests at once.
        library.holdAnswers();
        tapText(row);
        std::vector<size_t> inOrder(library.heldAnswerCount());
        // Fills in the indices, for three held answers {0, 1, 2}. Released in that order, the
        // thumbnails reach the picker in a known sequence and the tests can rely on the order of
        // its list.
        std::iota(inOrder.begin(), inOrder.end(), 0);
        library.releaseHeldAnswers(inOrder);
        finishScan();
        return std::dynamic_pointer_cast<SelectVideoVC>(navigation().topViewController());
    }
    void finishScan()
    {
        time.drainBackgroundQueues();
        settle();
    }
    std::shared_ptr<UIAlertController> prompt()
    {
        return std::dynamic_pointer_cast<UIAlertController>(navigation().presentedViewController());
    }
    void tapCell(SelectVideoVC& picker, long index)
    {
        // Gives null for an item that is not on screen, so this helper suits only the first few
        // entries.
        auto cell = picker.collectionView()->cellForItemAtIndexPath(*NSIndexPath::indexPathForItem(index, 0));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(driver.tapView(*cell).ok());
    }
};

// ---- One-step boards

TEST_F(PanelVideo, OneStepSlotBoardsAreNumberedFilledAndApplied)
{
    struct Case {
        long slot;
        const char* prefix;
        std::string_view refreshKey;
    };
    // The prefix is more than the start of the board's name: it is also the settings key under
    // which the slot's counter is stored.
    const Case cases[] = {
        {0, "桌面视频模型", MMSettingKey::homeScreenNeedRefresh},
        {1, "锁屏视频模型", MMSettingKey::lockScreenNeedRefresh},
        {2, "控制中心视频模型", MMSettingKey::controlCenterNeedRefresh},
        {3, "'设置'视频模型", MMSettingKey::settingsNeedRefresh},
    };
    store("锁屏视频模型", "(null)"); // a counter holding "null" counts from 0
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        for (int n = 1; n <= 2; ++n) {
            // The first board has sound and the second has none. The "0" checked for the item
            // below therefore shows that the slot holds the second board.
            OneStepManager::shared().createBoardModel(std::string("file:///v.mp4"), n == 1 ? "1" : "0", c.slot, false);
            auto board = UIToolManager::getModelForSlot(c.slot);
            EXPECT_EQ(board->name, std::string(c.prefix) + ":" + std::to_string(n));
            EXPECT_EQ(setting(c.prefix), std::to_string(n));
            EXPECT_EQ(setting(c.refreshKey), "1");
            // The mark is put back to "0" so that the second round proves it is set again and not
            // merely left over.
            store(c.refreshKey, "0");
        }
        auto board = UIToolManager::getModelForSlot(c.slot);
        EXPECT_EQ(board->alpha, "1.0");
        EXPECT_EQ(board->backgroundColorStr, "255.0,255.0,255.0,0");
        ASSERT_EQ(board->items.size(), 1u);
        const auto& item = *board->items[0];
        EXPECT_EQ(item.name, "视频");
        EXPECT_EQ(item.x, "0");
        EXPECT_EQ(item.y, "0");
        // The item fills the whole screen of 390 x 844 points, stored as text with one decimal.
        EXPECT_EQ(item.w, "390.0");
        EXPECT_EQ(item.h, "844.0");
        EXPECT_EQ(item.alpha, "1");
        EXPECT_EQ(item.backgroundColorStr, "255.0,255.0,255.0,0");
        EXPECT_EQ(item.videoUrl, "file:///v.mp4");
        EXPECT_EQ(item.haveVolume, "0");
        // The corner radius is present but empty, which differs from a field that was not set.
        EXPECT_EQ(item.cornerRadius, "");
        // The library lists the newest board first, so the one just made for this slot is at the
        // front.
        EXPECT_EQ(UIToolManager::getUIBoardModels().front()->uuid, board->uuid);
    }
    // Deleting a board does not give its number back.
    UIToolManager::deleteUIBoardModel(*UIToolManager::getHomeModel());
    // The counter stands at 2 after the loop and the deletion does not lower it, so the next name
    // ends in 3, although only one home board was left.
    OneStepManager::shared().createBoardModel(std::string("file:///v.mp4"), "1", 0, false);
    EXPECT_EQ(UIToolManager::getHomeModel()->name, "桌面视频模型:3");
}

TEST_F(PanelVideo, OneStepCallVideosStoreTheDirectionsKeysOnly)
{
    // Slot 5 is the call screen, and here the last argument picks the direction: true for
    // incoming, false for outgoing. The second call must leave the incoming keys alone, and its
    // missing URL is stored as empty text.
    OneStepManager::shared().createBoardModel(std::string("file:///in.mp4"), "1", 5, true);
    OneStepManager::shared().createBoardModel(std::nullopt, "0", 5, false);
    EXPECT_EQ(setting(MMSettingKey::incomingCallUrl), "file:///in.mp4");
    EXPECT_EQ(setting(MMSettingKey::incomingCallVolume), "1");
    EXPECT_EQ(setting(MMSettingKey::outgoingCallUrl), "");
    EXPECT_EQ(setting(MMSettingKey::outgoingCallVolume), "0");
    // A call video lives in the settings keys alone: no board joins the library, the call slot
    // stays empty and no refresh is asked for.
    EXPECT_TRUE(UIToolManager::getUIBoardModels().empty());
    EXPECT_FALSE(UIToolManager::getCallModel()->isValid());
    EXPECT_EQ(setting(MMSettingKey::callScreenNeedRefresh), "");
}

TEST_F(PanelVideo, ASecondContactBoardReplacesTheFirstAndKeepsOthersInOrder)
{
    auto& manager = OneStepManager::shared();
    manager.createBoardModel(std::string("file:///a.mp4"), "1", std::string("13800138000"), true);
    manager.createBoardModel(std::string("file:///b.mp4"), "1", std::string("10086"), true);
    // The same number and direction as the first board, so this one takes its place. The board for
    // the other number, made in between, has to survive.
    manager.createBoardModel(std::string("file:///c.mp4"), "0", std::string("13800138000"), true);
    auto a = UIToolManager::getModelForContact("13800138000", true);
    EXPECT_EQ(a->items.at(0)->videoUrl, "file:///c.mp4");
    EXPECT_EQ(a->name, "13800138000");
    // The two directions of one number are kept apart; only the incoming one was set.
    EXPECT_FALSE(UIToolManager::getModelForContact("13800138000", false)->isValid());
    UIToolManager::deleteModelForContact("13800138000", true);
    EXPECT_FALSE(UIToolManager::getModelForContact("13800138000", true)->isValid()); // only one was kept
    EXPECT_TRUE(UIToolManager::getModelForContact("10086", true)->isValid());
    // Boards for contacts are stored separately and do not show in the library list.
    EXPECT_TRUE(UIToolManager::getUIBoardModels().empty());
}

// ---- The custom folder

TEST_F(PanelVideo, TheCustomFolderListsPathsContainingMp4AsFileURLs)
{
    // A path counts when it contains ".mp4" or ".MP4" anywhere, so "x.mp4.mov" is in. The mixed
    // spelling "c.Mp4" and "d.mov" are left out.
    for (const char* name : {"a.mp4", "B.MP4", "x.mp4.mov", "c.Mp4", "d.mov", "sub/e.mp4"})
        putCustomFile(name);
    std::vector<std::pair<std::string, std::string>> listed;
    for (const auto& video : nivora::panel::customFolderVideos())
        listed.emplace_back(video.fileName, video.videoPath);
    const std::string base = "file:///var/mobile/Media/nivora/video/";
    // The order is that of the plain character codes, so capitals come before small letters:
    // "B.MP4" precedes "a.mp4".
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{
                          {"B.MP4", base + "B.MP4"},
                          {"a.mp4", base + "a.mp4"},
                          {"sub/e.mp4", base + "sub/e.mp4"},
                          {"x.mp4.mov", base + "x.mp4.mov"},
                      }));
}

TEST_F(PanelVideo, AwkwardNamesStillLeadToTheirFilesAndLinksOutsideAreSkipped)
{
    // In a URL a "#" or "?" would end the path, and spaces and Chinese characters need escaping.
    // Each name has to come back unharmed when the listed URL is turned into a path again.
    for (const char* name : {"my clip.mp4", "视频.mp4", "a#b.mp4", "q?.mp4"})
        putCustomFile(name);
    const fs::path outside = root() / "elsewhere.mp4";
    std::ofstream(outside) << "video";
    fs::create_symlink(outside, devicefs::resolve("/var/mobile/Media/nivora/video/link.mp4"));
    // This link points to a file within the folder, so it is listed, under its own name and not
    // that of its target.
    fs::create_symlink(devicefs::resolve("/var/mobile/Media/nivora/video/a#b.mp4"),
                       devicefs::resolve("/var/mobile/Media/nivora/video/inside.mp4"));
    std::vector<std::string> names;
    for (const auto& video : nivora::panel::customFolderVideos()) {
        names.push_back(video.fileName);
        auto url = NSURL::URLWithString(video.videoPath);
        ASSERT_TRUE(url) << video.videoPath;
        auto path = url->fileSystemPath();
        ASSERT_TRUE(path.ok()) << video.videoPath;
        EXPECT_EQ(*path, "/var/mobile/Media/nivora/video/" + video.fileName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a#b.mp4", "inside.mp4", "my clip.mp4", "q?.mp4", "视频.mp4"}));
}

// ---- The picker

TEST_F(PanelVideo, ThePickerListsCustomFilesFirstThenTheLibraryBothReversed)
{
    addLibraryVideo("one.mp4");
    addLibraryVideo("two.mp4");
    putCustomFile("a.mp4");
    putCustomFile("b.mp4");
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->dataArray().size(), 4u);
    EXPECT_EQ(picker->dataArray()[0].fileName, "b.mp4");
    EXPECT_EQ(picker->dataArray()[1].fileName, "a.mp4");
    for (size_t i = 2; i < 4; ++i) {
        const auto& entry = picker->dataArray()[i];
        EXPECT_EQ(entry.type, SelectVideoEntry::Kind::album);
        ASSERT_TRUE(entry.thumbnail);
        // The 64 x 64 clip's first picture, shown at a quarter.
        EXPECT_EQ(entry.thumbnail->image()->width(), 16);
    }
    EXPECT_EQ(picker->collectionView()->numberOfItemsInSection(0), 4);
    // Two columns share the 390 points of width after 30 points of spacing, which makes each item
    // 180 wide.
    EXPECT_EQ(picker->collectionView()->collectionViewLayout()->itemSize().width, (390 - 30) * 0.5);
    // The waiting tip is gone.
    for (const auto& subview : picker->view()->subviews())
        EXPECT_NE(subview->restorationIdentifier(), "MMHUD");
}

TEST_F(PanelVideo, OnlyTheCellsOnScreenDecodeTheirThumbnails)
{
    for (int i = 0; i < 12; ++i)
        addLibraryVideo("clip" + std::to_string(i) + ".mp4");
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->dataArray().size(), 12u);
    // Asks only for the flag. Calling image() here would decode the picture itself and spoil the
    // check.
    auto decoded = [&] {
        std::vector<bool> flags;
        for (const auto& entry : picker->dataArray())
            flags.push_back(entry.thumbnail->isDecoded());
        return flags;
    };
    const auto visible = picker->collectionView()->visibleCells().size();
    ASSERT_GT(visible, 0u);
    // With all twelve cells on screen the test would prove nothing, so some must be out of view.
    ASSERT_LT(visible, 12u);
    // The grid opens at its top, so the cells in view are the first entries: with 8 visible, the
    // first 8 flags are true and the last 4 false.
    std::vector<bool> expected(12, false);
    std::fill_n(expected.begin(), visible, true);
    EXPECT_EQ(decoded(), expected);
    // Scrolling to the end decodes the cells that come into view.
    auto grid = picker->collectionView();
    // The content height less the visible height is the furthest the grid scrolls, which brings
    // the last entry into view.
    grid->setContentOffset(CGPointMake(0, grid->contentSize().height - grid->bounds().size.height));
    settle();
    EXPECT_TRUE(decoded().back());
    // The encoded bytes are let go once the picture is decoded, so an entry does not hold both.
    EXPECT_EQ(picker->dataArray().back().thumbnail->pendingBytes(), 0u);
}

TEST(VideoThumbnail, BytesThatAreNoPictureShowTheEmptyImage)
{
    VideoThumbnail thumbnail(nv::Bytes{'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'});
    EXPECT_FALSE(thumbnail.isDecoded());
    // The first call to image() does the decoding. When that fails it gives an empty picture and
    // not null, and the thumbnail still counts as decoded, with its bytes released.
    ASSERT_TRUE(thumbnail.image());
    EXPECT_TRUE(thumbnail.image()->isEmpty());
    EXPECT_TRUE(thumbnail.isDecoded());
    EXPECT_EQ(thumbnail.pendingBytes(), 0u);
}

TEST_F(PanelVideo, LibraryAnswersInAnyOrderAreAllKept)
{
    for (int i = 0; i < 5; ++i)
        addLibraryVideo("clip" + std::to_string(i) + ".mp4");
    // An asset whose file gives no picture at all is left out.
    std::ofstream(devicefs::resolve("/var/mobile/Media/DCIM/clip2.mp4")) << "not a video";
    // openPicker() would release the answers in the order asked, so the steps are done by hand
    // here. The spoiled clip is still in the catalogue, which is why five requests are held below.
    launch();
    openPanel();
    PHImageManager::defaultManager()->holdAnswers();
    tapText("设置桌面视频");
    auto picker = std::dynamic_pointer_cast<SelectVideoVC>(navigation().topViewController());
    ASSERT_TRUE(picker);
    ASSERT_EQ(PHImageManager::defaultManager()->heldAnswerCount(), 5u);
    // The last asset's answer comes first and ends the scan; the others follow.
    PHImageManager::defaultManager()->releaseHeldAnswers({4, 3, 2, 1, 0});
    finishScan();
    // The scan ended with the answer for clip4, so the list was shown with that entry alone.
    EXPECT_EQ(picker->dataArray().size(), 1u);
    EXPECT_EQ(picker->collectionView()->numberOfItemsInSection(0), 1);
    // Every later answer with a picture was kept and shows at the next reload.
    picker->reloadGrid();
    // Five assets less clip2, which gives no picture, make four.
    EXPECT_EQ(picker->dataArray().size(), 4u);
    EXPECT_EQ(picker->collectionView()->numberOfItemsInSection(0), 4);
}

TEST_F(PanelVideo, NotShowingTheAlbumListsTheCustomFolderAlone)
{
    addLibraryVideo("one.mp4");
    putCustomFile("a.mp4");
    store(MMSettingKey::notShowAlbum, "1");
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->dataArray().size(), 1u);
    EXPECT_EQ(picker->dataArray()[0].type, SelectVideoEntry::Kind::custom);
}

TEST_F(PanelVideo, NoVideosAnywhereShowsTheHelpHintForTwoSeconds)
{
    // Done without openPicker(), so that the page is looked at before finishScan() lets the hint
    // run on.
    launch();
    openPanel();
    tapText("设置桌面视频");
    auto picker = std::dynamic_pointer_cast<SelectVideoVC>(navigation().topViewController());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->dataArray().empty());
    auto toasts = [&] {
        return std::count_if(picker->view()->subviews().begin(), picker->view()->subviews().end(),
                             [](const auto& view) { return view->restorationIdentifier() == "MMHUD"; });
    };
    EXPECT_GE(toasts(), 1);
    // The page takes no touches while the hint is up, so "帮助" can be tapped only after it has
    // gone.
    EXPECT_FALSE(picker->view()->isUserInteractionEnabled());
    // Two seconds for the hint and 300 ms over for it to leave the page.
    time.runFor(2300ms);
    EXPECT_EQ(toasts(), 0);
    EXPECT_TRUE(picker->view()->isUserInteractionEnabled());
    tapText("帮助");
    auto help = prompt();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->alertTitle(), "注意");
    EXPECT_NE(help->message().value_or("").find("温馨提示："), std::string::npos);
}

// ---- The menu's flows

TEST_F(PanelVideo, AHomeVideoFromTheLibraryWithSoundOff)
{
    addLibraryVideo("one.mp4");
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    tapCell(*picker, 0);
    // The video's URL is asked of the library, so the choice is complete only after this wait. The
    // picker has then been popped, and the question about sound appears over the menu.
    finishScan();
    EXPECT_EQ(navigation().topViewController(), m_root);
    auto sound = prompt();
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->alertTitle(), "是否开启声音");
    tapText("关闭");
    auto board = UIToolManager::getHomeModel();
    ASSERT_TRUE(board->isValid());
    EXPECT_EQ(board->items.at(0)->haveVolume, "0");
    // The board refers to the clip where the photo library keeps it; no copy is made in the custom
    // folder.
    EXPECT_EQ(board->items.at(0)->videoUrl, "file:///var/mobile/Media/DCIM/one.mp4");
    EXPECT_EQ(setting(MMSettingKey::homeScreenNeedRefresh), "1");
}

TEST_F(PanelVideo, TheCallVideoAsksTwoQuestionsAndSetsBothDirectionsIncomingFirst)
{
    putCustomFile("ring.mp4");
    auto picker = openPicker("设置通话视频");
    ASSERT_TRUE(picker);
    tapCell(*picker, 0);
    settle();
    // The first question is about sound. Its answer is kept until the direction is chosen, and
    // "同时设置" then writes it for both directions.
    tapText("开启");
    auto direction = prompt();
    ASSERT_TRUE(direction);
    EXPECT_EQ(direction->alertTitle(), "通话视频");
    std::vector<std::string> titles;
    for (const auto& action : direction->actions())
        titles.push_back(action->title().value_or(""));
    EXPECT_EQ(titles, (std::vector<std::string>{"设置来电视频", "设置去电视频", "同时设置"}));
    tapText("同时设置");
    const std::string url = "file:///var/mobile/Media/nivora/video/ring.mp4";
    EXPECT_EQ(setting(MMSettingKey::incomingCallUrl), url);
    EXPECT_EQ(setting(MMSettingKey::outgoingCallUrl), url);
    EXPECT_EQ(setting(MMSettingKey::incomingCallVolume), "1");
    EXPECT_EQ(setting(MMSettingKey::outgoingCallVolume), "1");
    EXPECT_FALSE(UIToolManager::getCallModel()->isValid());
}

TEST_F(PanelVideo, OnlyTheFirstChoiceCountsAndLeavingFirstHandsNothingOver)
{
    addLibraryVideo("one.mp4");
    auto picker = openPicker();
    ASSERT_TRUE(picker);
    std::vector<std::string> chosen;
    // Takes the place of the menu's own handler, so a choice is only recorded here and no question
    // about sound follows.
    picker->selectedVideoBlock = [&](const std::string& url) { chosen.push_back(url); };
    // Two taps before the library answers: one pop, one choice.
    PHImageManager::defaultManager()->holdAnswers();
    picker->choose(0);
    picker->choose(0);
    // The second call sent no request of its own: the picker has already taken its one choice,
    // though the answer is still open.
    EXPECT_EQ(PHImageManager::defaultManager()->heldAnswerCount(), 1u);
    PHImageManager::defaultManager()->releaseHeldAnswersInReverse();
    finishScan();
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_EQ(navigation().topViewController(), m_root);

    // Left with the back button before the answer: no callback, no pop.
    tapText("设置锁屏视频");
    finishScan();
    auto second = std::dynamic_pointer_cast<SelectVideoVC>(navigation().topViewController());
    ASSERT_TRUE(second);
    second->selectedVideoBlock = [&](const std::string& url) { chosen.push_back(url); };
    PHImageManager::defaultManager()->holdAnswers();
    second->choose(0);
    // The user leaves while the answer is held. Another page is then opened on top, so that a late
    // pop by the old picker would take away the wrong page and be noticed.
    ASSERT_TRUE(driver.tapView(*navigation().navigationBar()->backButton()).ok());
    settle();
    tapText("附加功能");
    auto extras = navigation().topViewController();
    PHImageManager::defaultManager()->releaseHeldAnswersInReverse();
    finishScan();
    // Still the one choice from the first half; the late answer added none.
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_EQ(navigation().topViewController(), extras);
}

} // namespace
} // namespace nv::test
