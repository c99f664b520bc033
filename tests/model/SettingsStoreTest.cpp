/*
 * Exercises the settings store against the device's property list files, mostly by saving or
 * counting through the shared manager and then comparing both what it reads back and what the file
 * holds. Files are also damaged, removed or written around the manager, so a read has to follow
 * what is on disk and not an earlier result. The last tests fork child processes that write the
 * same files as the parent, covering stale reads and lost updates for settings and for the board
 * library. One test stands apart and looks up screen slots by code and identifier without touching
 * a file.
 */
#include "platform/system/DeviceFileSystem.h"
#include "model/MMLocalSettingManager.h"
#include "model/UIToolManager.h"
#include "platform/foundation/Text.h"
#include "tests/model/ModelTestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using nivora::test::ModelTest;
using nv::plist::Dictionary;
using nv::plist::Value;

class SettingsStore : public ModelTest {
protected:
    MMLocalSettingManager& settings() { return MMLocalSettingManager::shared(); }

    // Runs `work` in a child process and waits for it; the child leaves with _exit, so
    // nothing of the test framework runs twice.
    template <typename Work>
    pid_t spawn(Work work)
    {
        // The child starts with a copy of the parent's memory, including the shared manager as it
        // stood at the fork. What it changes in memory is lost when it exits; only its file writes
        // reach the parent.
        pid_t child = ::fork();
        if (child == 0) {
            work();
            _exit(0);
        }
        return child;
    }
    void waitFor(pid_t child)
    {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A child killed by a signal fails here. The exit status is a fixed zero once the work
        // returns, so it proves that the work ran to its end, not that it stored the right thing;
        // the tests check that in the parent.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
};

TEST_F(SettingsStore, AFreshDeviceReadsEveryKeyAsEmptyAndOff)
{
    // The list includes the preview image key, which the shell keeps in a file of its own, so both
    // files are read while absent. Absence comes back as empty text, which must in turn convert to
    // false and 0.
    for (auto key : {MMSettingKey::customType, MMSettingKey::douyinOneStep, MMSettingKey::homeScreenNeedRefresh,
                     MMSettingKey::incomingCallUrl, MMSettingKey::homeScreenPreviewImage, MMSettingKey::douyinCount}) {
        EXPECT_EQ(settings().getValueForKey(key), "") << key;
        EXPECT_FALSE(nv::text::toBool(settings().getValueForKey(key))) << key;
        EXPECT_EQ(nv::text::toInteger(settings().getValueForKey(key)), 0) << key;
    }
}

TEST_F(SettingsStore, KeysShareTheSettingsFileExceptThePreviewImage)
{
    settings().saveValue("1", std::string(MMSettingKey::customType));
    EXPECT_EQ(settings().getValueForKey(MMSettingKey::customType), "1");
    EXPECT_EQ(settings().getValueForKey(MMSettingKey::douyinOneStep), "");
    settings().saveValue("0", std::string(MMSettingKey::douyinOneStep));
    // Comparing the whole dictionary shows that the second save merged its key into the file and
    // kept the first one. It also shows that "0" is stored as text and not dropped as an off
    // value.
    EXPECT_EQ(*readPlist(MMLocalSettingManager::kSettingsFile),
              Value(Dictionary{{"NIVORA_CUSTOM_TYPE", "1"}, {"NIVORA_DY_TYPE", "0"}}));

    const auto settingsBefore = nv::files::read(MMLocalSettingManager::kSettingsFile).value();
    // The value contains a carriage return and line feed. An XML reader turns that pair into a
    // single line feed unless the return was written as a character reference, so the exact
    // comparisons below would catch a lost "\r".
    settings().saveValue("/9j/4AAQ\r\nSkZJRg==", std::string(MMSettingKey::homeScreenPreviewImage));
    EXPECT_EQ(nv::files::read(MMLocalSettingManager::kSettingsFile).value(), settingsBefore);
    EXPECT_EQ(*readPlist(MMLocalSettingManager::kPreviewImageFile),
              Value(Dictionary{{"HOMESCREEN_PREVIEW_IMAGE", "/9j/4AAQ\r\nSkZJRg=="}}));
    EXPECT_EQ(settings().getValueForKey(MMSettingKey::homeScreenPreviewImage), "/9j/4AAQ\r\nSkZJRg==");
}

TEST_F(SettingsStore, TheShellExtrasKeepEverythingInTheSettingsFile)
{
    // The deliverable is chosen before the save because it decides which file the preview image
    // key goes to.
    NivoraSetDeliverable(NivoraDeliverable::extras);
    settings().saveValue("preview", std::string(MMSettingKey::homeScreenPreviewImage));
    EXPECT_FALSE(exists(MMLocalSettingManager::kPreviewImageFile));
    EXPECT_EQ(*readPlist(MMLocalSettingManager::kSettingsFile), Value(Dictionary{{"HOMESCREEN_PREVIEW_IMAGE", "preview"}}));
    EXPECT_EQ(settings().getValueForKey(MMSettingKey::homeScreenPreviewImage), "preview");
    // Under the shell the same key is looked up in the preview file, which was never written here,
    // so the copy in the settings file must not show through.
    NivoraSetDeliverable(NivoraDeliverable::shell);
    EXPECT_EQ(settings().getValueForKey(MMSettingKey::homeScreenPreviewImage), "");
}

TEST_F(SettingsStore, AbsentValuesOrKeysChangeNothing)
{
    settings().saveValue("1", std::string(MMSettingKey::customType));
    const auto before = nv::files::read(MMLocalSettingManager::kSettingsFile).value();
    // Either missing half, the value or the key, makes the save do nothing. In particular an
    // absent value does not erase the stored "1".
    settings().saveValue(std::nullopt, std::string(MMSettingKey::customType));
    settings().saveValue("1", std::nullopt);
    EXPECT_EQ(nv::files::read(MMLocalSettingManager::kSettingsFile).value(), before);
    EXPECT_EQ(settings().getValueForKey(MMSettingKey::customType), "1");

    settings().saveValue("", std::string(MMSettingKey::incomingCallUrl));
    // The file itself is inspected because getValueForKey returns "" both for a stored empty
    // string and for a missing key.
    EXPECT_TRUE(readPlist(MMLocalSettingManager::kSettingsFile)->dictionary()->contains(MMSettingKey::incomingCallUrl))
        << "the empty string is a value like any other";
}

TEST_F(SettingsStore, ADamagedFileReadsEmptyAndIsReplacedByTheNextSave)
{
    // The three forms are a document cut off in the middle, a well-formed list whose root is an
    // array and not a dictionary, and an empty file.
    for (const char* damaged : {"<plist><dict><key>a</key>", "<plist><array/></plist>", ""}) {
        writeRaw(MMLocalSettingManager::kSettingsFile, damaged);
        EXPECT_EQ(settings().getValueForKey(MMSettingKey::customType), "") << damaged;
        settings().saveValue("1", std::string(MMSettingKey::customType));
        // Only the new key is present: nothing is salvaged from the damaged content, not even the
        // key "a" that could still be read in the first form.
        EXPECT_EQ(*readPlist(MMLocalSettingManager::kSettingsFile), Value(Dictionary{{"NIVORA_CUSTOM_TYPE", "1"}}))
            << damaged;
    }
}

TEST_F(SettingsStore, ValuesStoredByOthersAsNumbersReadAsText)
{
    // Written around the manager, so the file holds a real, a boolean and an integer. They must
    // read in the text form the manager itself would store, which makes true "1" and not "true".
    writePlist(MMLocalSettingManager::kSettingsFile,
               Dictionary{{"userdefaults_incommingcall_volume", 0.5}, {"isCalling", true}, {"DOUYIN_NUM", 3}});
    EXPECT_EQ(settings().getValueForKey(MMSettingKey::incomingCallVolume), "0.5");
    EXPECT_EQ(settings().getValueForKey(MMSettingKey::isCalling), "1");
    EXPECT_EQ(settings().getValueForKey(MMSettingKey::douyinCount), "3");
}

TEST_F(SettingsStore, CountersTreatAnyNullTextAsZero)
{
    struct Case { std::optional<std::string> stored; std::int64_t next; };
    // Text containing "null" anywhere counts as zero, even with digits beside it: "7null" gives 1,
    // not 8. Otherwise the fraction is cut off, so "2.9" gives 2 + 1 = 3, and text without a
    // number counts from 0.
    const Case cases[] = {
        {std::nullopt, 1}, {"", 1},       {"0", 1},          {"4", 5},      {"(null)", 1},
        {"null", 1},       {"7null", 1},  {"nullable 9", 1}, {"2.9", 3},    {"abc", 1},
    };
    for (const auto& c : cases) {
        // Each row starts without a file, so a count left by the row before cannot take part in
        // the result.
        std::filesystem::remove(nv::devicefs::resolve(MMLocalSettingManager::kSettingsFile));
        if (c.stored)
            settings().saveValue(c.stored, std::string(MMSettingKey::homeScreenVideoCount));
        EXPECT_EQ(settings().nextCountForKey(MMSettingKey::homeScreenVideoCount), c.next) << c.stored.value_or("<absent>");
        // The new count is stored as well as returned, which is what lets the next call go on from
        // it.
        EXPECT_EQ(settings().getValueForKey(MMSettingKey::homeScreenVideoCount), std::to_string(c.next));
    }
    // The last row left the video count at 1. A first result of 1 for another key therefore shows
    // that counters are separate; a shared one would give 2.
    EXPECT_EQ(settings().nextCountForKey(MMSettingKey::douyinCount), 1);
    EXPECT_EQ(settings().nextCountForKey(MMSettingKey::douyinCount), 2);
}

TEST_F(SettingsStore, NeedsRefreshFlagsBelongToTheirSlots)
{
    struct Case { long code; const char* identifier; std::string_view key; };
    const Case cases[] = {
        {UIBoardSlotHome, "0", "NIVORA_HOMESCREEN_MODEL_NEEDREFRESH"},
        {UIBoardSlotLock, "1", "NIVORA_LOCKSCREEN_MODEL_NEEDREFRESH"},
        {UIBoardSlotControlCenter, "2", "NIVORA_CCSCREEN_MODEL_NEEDREFRESH"},
        {UIBoardSlotSettings, "3", "NIVORA_PSSCREEN_MODEL_NEEDREFRESH"},
        {UIBoardSlotWeChat, "4", "NIVORA_WXSCREEN_MODEL_NEEDREFRESH"},
        {UIBoardSlotCall, "5", "NIVORA_CALLSCREEN_MODEL_NEEDREFRESH"},
    };
    for (const auto& c : cases) {
        const nivora::ScreenSlot* slot = nivora::screenSlotForCode(c.code);
        ASSERT_NE(slot, nullptr) << c.code;
        EXPECT_EQ(slot->needRefreshKey, c.key) << c.code;
        // Pointer equality: both lookups must lead to the same slot object, not to two with equal
        // content.
        EXPECT_EQ(nivora::screenSlotForIdentifier(c.identifier), slot) << c.identifier;
    }
    for (long code : {long(UIBoardSlotAll), 6L})
        EXPECT_EQ(nivora::screenSlotForCode(code), nullptr) << code;
    // "00" would pass as 0 if the identifier were parsed as a number, so the match has to be on
    // the exact text.
    for (const char* identifier : {"", "6", "-1", "00", "home"})
        EXPECT_EQ(nivora::screenSlotForIdentifier(identifier), nullptr) << identifier;
}

TEST_F(SettingsStore, AWriteByAnotherProcessIsSeenByTheVeryNextRead)
{
    // Values of equal size, written in quick succession: only the file's identity
    // tells the versions apart, and every one must be seen.
    settings().saveValue("A", std::string(MMSettingKey::customType));
    for (int round = 0; round < 100; ++round) {
        // The letters run from 'B' to 'U' and wrap after 20 rounds. Neighbouring rounds always
        // differ, and 'A' never returns, so a stale read cannot happen to match.
        const std::string expected(1, static_cast<char>('B' + round % 20));
        // This read comes before the child's write on purpose: anything the parent keeps from
        // reading is then the old version, and the read after the write has to notice the change.
        ASSERT_EQ(settings().getValueForKey(MMSettingKey::customType).size(), 1u);
        waitFor(spawn([&] { MMLocalSettingManager::shared().saveValue(expected, std::string(MMSettingKey::customType)); }));
        ASSERT_EQ(settings().getValueForKey(MMSettingKey::customType), expected) << "round " << round;
    }
}

// "A12" from 'A' and 12; built with append because GCC 12 at -O3 misreports an
// overlap in operator+ of a one-character string and a number's text.
std::string numbered(char prefix, int number)
{
    std::string text(1, prefix);
    text.append(std::to_string(number));
    return text;
}

TEST_F(SettingsStore, TwoProcessesSavingAtOnceLoseNoSave)
{
    constexpr int kSaves = 150;
    auto writer = [](char prefix) {
        // The prefix is captured by value because the returned function runs after writer has
        // returned.
        return [prefix] {
            for (int i = 0; i < kSaves; ++i)
                MMLocalSettingManager::shared().saveValue(numbered('v', i), numbered(prefix, i));
        };
    };
    // Both children are started before either is waited for, so their saves can overlap. A save
    // changes one key in a shared file; if two processes read the same old content, the later
    // write would drop the other's key.
    const pid_t first = spawn(writer('A'));
    const pid_t second = spawn(writer('B'));
    waitFor(first);
    waitFor(second);
    auto stored = readPlist(MMLocalSettingManager::kSettingsFile);
    ASSERT_TRUE(stored);
    // The prefixes keep the keys apart, so 2 * 150 = 300 entries must remain, and a smaller number
    // means lost saves.
    EXPECT_EQ(stored->dictionary()->size(), 2u * kSaves);
    for (int i = 0; i < kSaves; ++i)
        for (char prefix : {'A', 'B'})
            ASSERT_EQ(settings().getValueForKey(numbered(prefix, i)), numbered('v', i)) << prefix << i;
}

TEST_F(SettingsStore, BoardSavesFromTwoProcessesAreAllKept)
{
    constexpr int kBoards = 40;
    auto saver = [](char prefix) {
        return [prefix] {
            for (int i = 0; i < kBoards; ++i) {
                UIBoardModel board;
                // The prefix and index make each uuid unique, so no update can replace an earlier
                // board and 2 * 40 = 80 boards are expected.
                board.uuid = std::string(1, prefix) + "-board-uuid-" + std::to_string(i);
                UIToolManager::updateUIBoardModel(board);
            }
        };
    };
    const pid_t first = spawn(saver('A'));
    const pid_t second = spawn(saver('B'));
    waitFor(first);
    waitFor(second);
    EXPECT_EQ(UIToolManager::getUIBoardModels().size(), 2u * kBoards);
}

} // namespace
