// The contact screen: contacts listed with their call-video flags, a video set for a
// contact's numbers after the tip, refusals, and clearing with a swipe.

#include "model/BoardFiles.h"
#include "model/UIToolManager.h"
#include "panel/MMAlertVC.h"
#include "panel/OneStepManager.h"
#include "panel/SelectVideoVC.h"
#include "panel/contacts/SelectContactCell.h"
#include "panel/contacts/SelectContactVC.h"
#include "platform/device/CNContactStore.h"
#include "platform/device/Privacy.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/ui/alerts/UIAlertController.h"
#include "platform/ui/containers/UINavigationController.h"
#include "tests/panel/PanelFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace std::chrono_literals;

namespace nv::test {
namespace {

namespace fs = std::filesystem;

// Names the same device file that SetUp creates, in the URL form that boards store. The two paths
// must be changed together.
constexpr const char* kVideo = "file:///var/mobile/Media/nivora/video/clip.mp4";

// Numbers are kept as typed, punctuation included, so that the screen has to do the normalising.
CNContact contact(std::string given, std::string family, std::vector<std::string> numbers)
{
    CNContact added;
    added.givenName = std::move(given);
    added.familyName = std::move(family);
    for (auto& number : numbers)
        added.phoneNumbers.push_back({CNLabelPhoneNumberMobile, {std::move(number)}});
    return added;
}

class PanelContacts : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        // The device path is mapped to a real file under the test's device folder.
        const fs::path file = devicefs::resolve("/var/mobile/Media/nivora/video/clip.mp4");
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a picker looks for it. Its content is no real video; the tests only need it listed and
        // its URL stored.
        std::ofstream(file) << "video";
    }
    void addContacts(const std::vector<CNContact>& contacts)
    {
        // Contacts have to be added before the screen opens, because its scan on opening builds
        // the list the tests look at. A failed assertion here ends this helper, not the calling
        // test.
        for (const auto& added : contacts)
            ASSERT_TRUE(CNContactStore::addContact(added).ok());
    }
    // The screen opened from its menu row, its scan done.
    std::shared_ptr<SelectContactVC> openScreen()
    {
        launch();
        openPanel();
        tapText("设置联系人通话视频");
        // Null when some other screen is on top, for instance if the menu row did not open this
        // one.
        return std::dynamic_pointer_cast<SelectContactVC>(navigation().topViewController());
    }
    // Looks the cell up anew on each call. A test that checks a row after a re-scan should ask
    // again and not keep the earlier cell.
    std::shared_ptr<SelectContactCell> cellAt(SelectContactVC& screen, long row)
    {
        return std::dynamic_pointer_cast<SelectContactCell>(
            screen.table()->cellForRowAtIndexPath(*NSIndexPath::indexPathForRow(row, 0)));
    }
    // Picks the custom video in the picker, then answers the sound question; the
    // writes are still to come.
    void pickVideo(std::string_view sound = "关闭")
    {
        // Background work is finished first, so that what it hands to the screen can be settled
        // before the clip is tapped.
        time.drainBackgroundQueues();
        settle();
        ASSERT_TRUE(std::dynamic_pointer_cast<SelectVideoVC>(navigation().topViewController()));
        tapText("clip.mp4");
        ASSERT_TRUE(nv::ui::findViewByText("是否开启声音"));
        // Tapped through the driver, without settling afterwards. The callers need the clock to
        // stop here to observe the tip and the delay before the writes.
        ASSERT_TRUE(driver.tapText(sound).ok());
    }
    // Returns the raw bytes, so even a file that no longer parses can be compared. A missing file
    // gives "".
    static std::string contactFile()
    {
        std::ifstream in(devicefs::resolve(nivora::boardfiles::kContactBoards), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The text of the toast over the screen ("" when none shows).
    static std::string toast(UIViewController& screen)
    {
        // Looks only at direct children of the screen's view, and takes the first label inside the
        // toast.
        for (const auto& view : screen.view()->subviews())
            if (view->restorationIdentifier() == "MMHUD")
                for (const auto& part : view->subviews())
                    if (auto label = std::dynamic_pointer_cast<UILabel>(part))
                        return label->text();
        return "";
    }
    // Lets time pass in small steps until the toast shows the text (at most a second).
    bool runUntilToast(UIViewController& screen, std::string_view text)
    {
        // The text is checked before each step, so the loop stops within 10 ms of the toast's
        // appearance. The tests that measure a delay from the tip rely on that precision.
        for (int step = 0; step < 100 && toast(screen) != text; ++step)
            time.runFor(10ms);
        return toast(screen) == text;
    }
    // Title and message joined by a colon, as in "注意:" followed by the text, or "" without an
    // alert.
    std::string alertMessage()
    {
        auto alert = MMAlertVC::currentAlert();
        return alert ? alert->titleStr + ":" + alert->messageStr : "";
    }
};

TEST_F(PanelContacts, ContactsAreListedByNameWithDigitKeysAndFlagsFromTheirOwnBoards)
{
    // The first contact mixes a number with punctuation and a plain one, the second has no name
    // and a number with characters that must stay, and the third has only a given name.
    addContacts({
        contact("三", "张", {"+86 (138) 0013-8000", "10086"}),
        contact("", "", {"1.2/3#"}),
        contact("Jane", "", {"10010", "95555"}),
    });
    // Jane has incoming boards for both numbers, 张三 for one of two.
    auto& oneStep = OneStepManager::shared();
    // Boards are stored under the normalised digits, so "+86 (138) 0013-8000" is found as
    // 8613800138000. They are created before the screen opens because the scan sets the flags.
    oneStep.createBoardModel(std::string(kVideo), "0", std::string("10010"), true);
    oneStep.createBoardModel(std::string(kVideo), "0", std::string("95555"), true);
    oneStep.createBoardModel(std::string(kVideo), "0", std::string("8613800138000"), true);
    auto screen = openScreen();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(nv::ui::findViewByText(SelectContactVC::kScanningTip)) << "the scan is over";
    ASSERT_EQ(screen->dataArray().size(), 3u);
    const auto& zhang = *screen->dataArray()[0];
    EXPECT_EQ(zhang.name, "张三");
    EXPECT_EQ(zhang.numbers, (std::vector<std::string>{"8613800138000", "10086"}));
    // A direction counts as set only when each of the contact's numbers has a board for it. 张三
    // lacks one for 10086, while Jane has incoming boards for both of hers.
    EXPECT_FALSE(zhang.isInComming) << "one number of two has its board";
    const auto& unknown = *screen->dataArray()[1];
    EXPECT_EQ(unknown.name, "未知联系人");
    EXPECT_EQ(unknown.numbers, (std::vector<std::string>{"1.2/3#"})) << "only + - ( ) and spaces go";
    const auto& jane = *screen->dataArray()[2];
    EXPECT_TRUE(jane.isInComming);
    EXPECT_FALSE(jane.isOutGoing);

    auto cell = cellAt(*screen, 2);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->nameLabel()->text(), "Jane");
    // Blue marks a direction that is set and grey one that is not.
    EXPECT_EQ(cell->inCommingCallBtn()->backgroundColor(), UIColor::systemBlueColor());
    EXPECT_EQ(cell->outGoingCallBtn()->backgroundColor(), UIColor::systemGray3Color());
    EXPECT_EQ(cell->inCommingCallBtn()->titleLabel()->text(), "来");
    // A 40 point button that ends 10 points before the right edge starts at the width minus 50.
    EXPECT_EQ(cell->outGoingCallBtn()->frame(), CGRectMake(cell->contentView()->bounds().size.width - 50, 10, 40, 40));
    EXPECT_EQ(cellAt(*screen, 0)->inCommingCallBtn()->backgroundColor(), UIColor::systemGray3Color());
    EXPECT_EQ(screen->table()->rectForRowAtIndexPath(*NSIndexPath::indexPathForRow(0, 0)).size.height, 60);
}

TEST_F(PanelContacts, ABoardForANumberShorterThanThreeDoesNotCount)
{
    auto board = OneStepManager::oneVideoBoard("12", std::string(kVideo), "0");
    // The board is saved directly for the contact's only number, so the flag would be on if the
    // length did not matter.
    UIToolManager::saveModelForContact(*board, true);
    addContacts({contact("短", "", {"12"})});
    auto screen = openScreen();
    ASSERT_EQ(screen->dataArray().size(), 1u);
    EXPECT_FALSE(screen->dataArray()[0]->isInComming) << "numbers under 3 characters never count";
}

TEST_F(PanelContacts, TheRowSetsBothDirectionsForEveryNumberAfterTheTip)
{
    addContacts({contact("三", "张", {"+86 138-0013-8000", "(010) 1234"}), contact("四", "李", {"10086"})});
    // This board differs from the one set below in both video and sound, so overwriting it by
    // mistake would show. 10086 also gets no incoming board, which is checked at the end.
    OneStepManager::shared().createBoardModel(std::string("file:///other.mp4"), "1", std::string("10086"), false);
    auto screen = openScreen();
    // The name label stands for the row itself; a tap there sets both directions, unlike the two
    // buttons.
    ASSERT_TRUE(driver.tapView(*cellAt(*screen, 0)->nameLabel()).ok());
    settle();
    pickVideo("开启");
    EXPECT_EQ(navigation().topViewController(), screen);
    ASSERT_TRUE(runUntilToast(*screen, SelectContactVC::kSettingTip));
    // The tip was noticed at most 10 ms late, so this check falls 190 to 200 ms after it and the
    // next one, 20 ms on, 210 to 220 ms after it. The writes must come in between.
    time.runFor(190ms);
    EXPECT_FALSE(UIToolManager::hasModelForContact("8613800138000", true)) << "written 0.2 s after the tip";
    time.runFor(20ms);
    // The stored keys are the normalised forms of the two numbers: "(010) 1234" becomes 0101234.
    for (const char* key : {"8613800138000", "0101234"}) {
        for (bool incoming : {true, false}) {
            SCOPED_TRACE(std::string(key) + (incoming ? " in" : " out"));
            auto stored = UIToolManager::getModelForContact(key, incoming);
            EXPECT_EQ(stored->name, key);
            ASSERT_EQ(stored->items.size(), 1u);
            EXPECT_EQ(stored->items[0]->videoUrl, kVideo);
            EXPECT_EQ(stored->items[0]->haveVolume, "1");
        }
    }
    EXPECT_EQ(UIToolManager::getModelForContact("10086", false)->items.at(0)->videoUrl, "file:///other.mp4")
        << "other contacts stay";
    EXPECT_FALSE(UIToolManager::hasModelForContact("10086", true));
    settle();
    EXPECT_EQ(toast(*screen), "") << "the re-scan dismisses the tip";
    // The flags are read again from the screen, since the re-scan after the writes is what updates
    // them.
    EXPECT_TRUE(screen->dataArray()[0]->isInComming);
    EXPECT_TRUE(screen->dataArray()[0]->isOutGoing);
    EXPECT_EQ(cellAt(*screen, 0)->outGoingCallBtn()->backgroundColor(), UIColor::systemBlueColor());
}

TEST_F(PanelContacts, EachButtonSetsItsOwnDirection)
{
    addContacts({contact("五", "王", {"10010"})});
    auto screen = openScreen();
    const std::pair<bool, bool> directions[] = {{true, false}, {false, true}};
    for (const auto& [incoming, outgoing] : directions) {
        // Both directions are cleared in each round; otherwise the incoming board from the first
        // round would still be there when the second expects only an outgoing one.
        UIToolManager::deleteModelForContact("10010", true);
        UIToolManager::deleteModelForContact("10010", false);
        auto cell = cellAt(*screen, 0);
        ASSERT_TRUE(driver.tapView(incoming ? *cell->inCommingCallBtn() : *cell->outGoingCallBtn()).ok());
        settle();
        pickVideo();
        settle();
        EXPECT_EQ(UIToolManager::hasModelForContact("10010", true), incoming);
        EXPECT_EQ(UIToolManager::hasModelForContact("10010", false), outgoing);
        // The default answer "关闭" leaves the sound off, which is stored as "0".
        EXPECT_EQ(UIToolManager::getModelForContact("10010", incoming)->items.at(0)->haveVolume, "0");
    }
}

TEST_F(PanelContacts, NumbersThatCannotBeSetAreRefusedWithAReason)
{
    struct Case {
        const char* name;
        std::vector<std::string> numbers;
        const char* refusal; // null: the picker opens
    };
    // One short number refuses the whole contact, even beside a valid one. Five numbers are still
    // accepted and the sixth is too many, so the rows sit on both sides of the limit.
    const Case cases[] = {
        {"无号", {}, SelectContactVC::kInvalidNumber},
        {"短号", {"10086", "1-2"}, SelectContactVC::kInvalidNumber}, // "12" once normalised
        {"五个", {"10001", "10002", "10003", "10004", "10005"}, nullptr},
        {"六个", {"10001", "10002", "10003", "10004", "10005", "10006"}, SelectContactVC::kTooManyNumbers},
    };
    for (const auto& c : cases)
        addContacts({contact(c.name, "", c.numbers)});
    auto screen = openScreen();
    // Relies on the contacts being listed in the order of the table above, so that each row meets
    // its own case.
    for (size_t row = 0; row < std::size(cases); ++row) {
        SCOPED_TRACE(cases[row].name);
        ASSERT_TRUE(driver.tapView(*cellAt(*screen, long(row))->nameLabel()).ok());
        settle();
        if (cases[row].refusal) {
            EXPECT_EQ(alertMessage(), std::string("注意:") + cases[row].refusal);
            EXPECT_EQ(navigation().topViewController(), screen);
            tapText("知道了");
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<SelectVideoVC>(navigation().topViewController()));
            // Leaves the picker without choosing a video, which brings the contact screen back for
            // the next row and writes nothing.
            navigation().popViewControllerAnimated(false);
            settle();
        }
    }
    EXPECT_FALSE(fs::exists(devicefs::resolve(nivora::boardfiles::kContactBoards))) << "nothing was written";
}

TEST_F(PanelContacts, ASwipeClearsTheContactsVideosAndTheRowComesBackGrey)
{
    addContacts({contact("三", "张", {"10086", "10010"}), contact("四", "李", {"95555"})});
    // Six boards in all: three numbers in two directions. 李四's stay as the control for what the
    // swipe must not touch.
    for (const char* key : {"10086", "10010", "95555"})
        for (bool incoming : {true, false})
            OneStepManager::shared().createBoardModel(std::string(kVideo), "0", std::string(key), incoming);
    auto screen = openScreen();
    ASSERT_TRUE(screen->dataArray()[0]->isInComming && screen->dataArray()[0]->isOutGoing);
    const CGRect row = screen->table()->rectForRowAtIndexPath(*NSIndexPath::indexPathForRow(0, 0));
    // The driver works in screen coordinates, so the row's middle is converted out of the
    // scrolling table; a null view means the window. The swipe then runs left from x = 350 to 100.
    const CGPoint from = screen->table()->convertPointToView(CGPointMake(350, CGRectGetMidY(row)), nullptr);
    ASSERT_TRUE(driver.swipe(from, CGPointMake(from.x - 250, from.y)).ok());
    settle();
    // Again without settling, so that the clearing tip and its delay can still be measured.
    ASSERT_TRUE(driver.tapText(SelectContactVC::kClearTitle).ok());
    ASSERT_TRUE(runUntilToast(*screen, SelectContactVC::kClearingTip));
    time.runFor(190ms);
    EXPECT_TRUE(UIToolManager::hasModelForContact("10086", true)) << "cleared 0.2 s after the tip";
    time.runFor(20ms);
    // The same timing as when a video is set: still present just before 0.2 s, gone just after.
    EXPECT_FALSE(UIToolManager::hasModelForContact("10086", true));
    settle();
    for (const char* key : {"10086", "10010"})
        for (bool incoming : {true, false})
            EXPECT_FALSE(UIToolManager::hasModelForContact(key, incoming)) << key;
    EXPECT_TRUE(UIToolManager::hasModelForContact("95555", true));
    // The swipe removes boards and not the contact, so both rows are still listed.
    ASSERT_EQ(screen->dataArray().size(), 2u) << "listed again after the re-scan";
    EXPECT_EQ(screen->dataArray()[0]->name, "张三");
    EXPECT_EQ(cellAt(*screen, 0)->inCommingCallBtn()->backgroundColor(), UIColor::systemGray3Color());
    EXPECT_EQ(cellAt(*screen, 0)->outGoingCallBtn()->backgroundColor(), UIColor::systemGray3Color());
}

TEST_F(PanelContacts, ADamagedCallBoardFileIsNeverReplaced)
{
    // Cut off inside the list of incoming boards, so it cannot be parsed as a whole.
    const std::string damaged = "<?xml version=\"1.0\"?><plist><dict><key>call_in</key><array>";
    fs::create_directories(devicefs::resolve(nivora::boardfiles::kContactBoards).parent_path());
    std::ofstream(devicefs::resolve(nivora::boardfiles::kContactBoards), std::ios::binary) << damaged;
    addContacts({contact("三", "张", {"10086"})});
    auto screen = openScreen();
    ASSERT_TRUE(driver.tapView(*cellAt(*screen, 0)->nameLabel()).ok());
    settle();
    pickVideo();
    settle();
    // Setting a video goes through the usual steps, but the save must leave the file byte for byte
    // as it was. The row's flag therefore stays off.
    EXPECT_EQ(contactFile(), damaged) << "the other contacts' boards may still be recovered";
    EXPECT_FALSE(screen->dataArray()[0]->isInComming);
}

TEST_F(PanelContacts, NoContactsOrNoAccessSaysSoForTwoSecondsAndHelpExplains)
{
    addContacts({contact("三", "张", {"10086"})});
    // The contact exists, yet with access refused the screen has to report the same as for an
    // empty address book.
    ASSERT_TRUE(device::setPrivacyAnswer(device::PrivacyService::Contacts, device::PrivacyAnswer::Refused));
    launch();
    openPanel();
    // Tapped through the driver and not with openScreen, which would let the scan finish before
    // its tip could be seen.
    ASSERT_TRUE(driver.tapText("设置联系人通话视频").ok());
    auto screen = std::dynamic_pointer_cast<SelectContactVC>(navigation().topViewController());
    ASSERT_TRUE(screen);
    EXPECT_EQ(toast(*screen), SelectContactVC::kScanningTip);
    ASSERT_TRUE(runUntilToast(*screen, SelectContactVC::kNothingFound));
    EXPECT_TRUE(screen->dataArray().empty());
    // Close to the end of the two seconds the toast must still stand; 2.3 s after it was noticed
    // it must be gone.
    time.runFor(1900ms);
    EXPECT_EQ(toast(*screen), SelectContactVC::kNothingFound);
    time.runFor(400ms); // the end of its two seconds and its fading
    EXPECT_EQ(toast(*screen), "");
    tapText("帮助");
    EXPECT_EQ(alertMessage(), std::string("注意:") + SelectContactVC::kHelpMessage);
}

} // namespace
} // namespace nv::test
