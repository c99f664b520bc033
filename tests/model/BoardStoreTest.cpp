/*
 * Checks how boards are kept on disk: the template library, the slot files and the per-contact
 * lists. The tests go through UIToolManager and then look at the result from both sides, through
 * its readers and through the raw property lists in the test's device folder. Which file a call
 * uses can depend on the current deliverable and on the home folder, so tests that depend on these
 * set them first. Damaged or missing files are treated differently by the library and by the
 * contact lists, and both behaviours are pinned here.
 */
#include "platform/system/DeviceFileSystem.h"
#include "model/BoardFiles.h"
#include "model/UIToolManager.h"
#include "platform/foundation/HomeDirectory.h"
#include "tests/model/ModelTestSupport.h"
#include "tests/support/DeviceFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using nivora::test::ModelTest;
using nv::plist::Array;
using nv::plist::Dictionary;
using nv::plist::Value;
namespace boardfiles = nivora::boardfiles;

// Sets a uuid, a name and an alpha; all other fields stay absent.
UIBoardModel board(std::string uuid, std::string name)
{
    UIBoardModel b;
    b.uuid = std::move(uuid);
    b.name = std::move(name);
    b.alpha = "1.0";
    return b;
}

// The slot files by slot code; the messaging app's as the extensions outside that
// app keep it.
const std::string kSlotFiles[] = {"/var/mobile/Library/Preferences/homemodel", "/var/mobile/Library/Preferences/lockmodel",
                                  "/var/mobile/Library/Preferences/ccmodel",   "/var/mobile/Library/Preferences/psmodel",
                                  "/var/mobile/Library/Preferences/wxmodel",   "/var/mobile/Library/Preferences/callmodel"};

// The three identifiers differ in their first character, which listNames below uses to tell boards
// apart. At 36 characters each they are well over the length a valid board needs.
const std::string kUUID1 = "11111111-1111-4111-8111-111111111111";
const std::string kUUID2 = "22222222-2222-4222-8222-222222222222";
const std::string kUUID3 = "33333333-3333-4333-8333-333333333333";

class BoardStore : public ModelTest {
protected:
    // Names in library order. A board without a name shows as "<absent>", so it cannot be mistaken
    // for one with an empty name.
    std::vector<std::string> libraryNames()
    {
        std::vector<std::string> names;
        for (const auto& b : UIToolManager::getUIBoardModels())
            names.push_back(b->name.value_or("<absent>"));
        return names;
    }
    // Resolves the device path to the real file first. A missing file leaves the structure all
    // zero, because the result of stat is not checked.
    struct stat fileStat(std::string_view devicePath)
    {
        struct stat info{};
        ::stat(nv::devicefs::resolve(devicePath).c_str(), &info);
        return info;
    }
    // Writes only the container's metadata file, which is what the search for the app reads. The
    // identifier is a parameter so that other apps can be set up as well.
    void installWeChat(const std::string& container, const Value& identifier)
    {
        writePlist(std::string(boardfiles::kContainersFolder) + container + "/" + std::string(boardfiles::kContainerMetadata),
                   Dictionary{{"MCMMetadataIdentifier", identifier}});
    }
};

// The uuid decides: an unknown one goes to the front of the library, a known one is replaced where
// it stands, so editing a board does not move it.
TEST_F(BoardStore, LibraryInsertsNewBoardsFirstAndReplacesInPlace)
{
    EXPECT_TRUE(UIToolManager::getUIBoardModels().empty());
    UIToolManager::updateUIBoardModel(board(kUUID1, "one"));
    // Reads the file directly, so the stored form is checked without the reader that the other
    // assertions use.
    auto stored = readPlist(boardfiles::kTemplateLibrary);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, Value(Array{UIToolManager::boardModelToDic(board(kUUID1, "one"))}));

    UIToolManager::updateUIBoardModel(board(kUUID2, "two"));
    UIToolManager::updateUIBoardModel(board(kUUID3, "three"));
    EXPECT_EQ(libraryNames(), (std::vector<std::string>{"three", "two", "one"}));

    UIToolManager::updateUIBoardModel(board(kUUID2, "two, changed"));
    EXPECT_EQ(libraryNames(), (std::vector<std::string>{"three", "two, changed", "one"}));
}

// Board files are read through a per-process cache: a write by another process shows
// at the very next read, in the library and in a slot file alike.
TEST_F(BoardStore, ReadsSeeAnotherProcesssWriteAtOnce)
{
    UIToolManager::updateUIBoardModel(board(kUUID1, "one"));
    UIToolManager::applyUIBoardModel(board(kUUID1, "one"), UIBoardSlotHome);
    // These reads fill the caches of this process before the fork. Without them the later reads
    // would prove nothing about noticing a changed file.
    EXPECT_EQ(libraryNames(), (std::vector<std::string>{"one"}));
    EXPECT_EQ(UIToolManager::getHomeModel()->name, "one");

    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    // The child leaves through _exit, so it neither runs the remaining tests nor the parent's exit
    // handlers and destructors, which could remove the folder the parent still uses.
    if (writer == 0) {
        UIToolManager::updateUIBoardModel(board(kUUID2, "two"));
        UIToolManager::applyUIBoardModel(board(kUUID2, "two"), UIBoardSlotHome);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    // A crash in the child shows here as an abnormal exit, before the contents are compared.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(libraryNames(), (std::vector<std::string>{"two", "one"}));
    EXPECT_EQ(UIToolManager::getHomeModel()->name, "two");
}

TEST_F(BoardStore, EveryDuplicateIsReplacedButDeleteRemovesOnlyTheFirst)
{
    // Two boards share a uuid with another one between them, and the last entry is a string.
    writePlist(boardfiles::kTemplateLibrary,
               Array{UIToolManager::boardModelToDic(board(kUUID1, "a")), UIToolManager::boardModelToDic(board(kUUID2, "b")),
                     UIToolManager::boardModelToDic(board(kUUID1, "c")), "not a board"});
    UIToolManager::updateUIBoardModel(board(kUUID1, "new"));
    EXPECT_EQ(libraryNames(), (std::vector<std::string>{"new", "b", "new"})) << "non-dictionary entries are skipped";

    // Deletion goes by uuid alone; the name passed in matches nothing in the library.
    UIToolManager::deleteUIBoardModel(board(kUUID1, "whatever"));
    EXPECT_EQ(libraryNames(), (std::vector<std::string>{"b", "new"}));
    // Four entries less the deleted one leave three, though only two of them are boards.
    EXPECT_EQ(readPlist(boardfiles::kTemplateLibrary)->array()->size(), 3u) << "the odd entry stays in the file";
}

TEST_F(BoardStore, DeletingAnUnknownBoardLeavesTheFileUntouched)
{
    UIToolManager::updateUIBoardModel(board(kUUID1, "one"));
    // The inode number is compared below because writing a new file and renaming it over the old
    // one would change it, even with identical contents.
    const auto before = fileStat(boardfiles::kTemplateLibrary);
    UIToolManager::deleteUIBoardModel(board(kUUID2, "two"));
    // A board without a uuid matches no entry, so this deletion must not touch the file either.
    UIBoardModel noUUID;
    UIToolManager::deleteUIBoardModel(noUUID);
    const auto after = fileStat(boardfiles::kTemplateLibrary);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(libraryNames(), std::vector<std::string>{"one"});

    UIToolManager::deleteUIBoardModel(board(kUUID1, "one"));
    EXPECT_TRUE(UIToolManager::getUIBoardModels().empty());
    // Deleting the last board leaves a file with an empty array; the file itself stays.
    EXPECT_EQ(*readPlist(boardfiles::kTemplateLibrary), Value(Array{}));
}

TEST_F(BoardStore, AnUnreadableLibraryReadsEmptyAndTheNextSaveStartsOver)
{
    // The list is cut off in the middle, so it does not parse. The next save then writes a library
    // that holds just the new board.
    writeRaw(boardfiles::kTemplateLibrary, "<plist><array><dict>");
    EXPECT_TRUE(UIToolManager::getUIBoardModels().empty());
    UIToolManager::updateUIBoardModel(board(kUUID1, "one"));
    EXPECT_EQ(libraryNames(), std::vector<std::string>{"one"});
}

TEST_F(BoardStore, ApplyWritesTheSlotFilesOfTheCode)
{
    // Codes outside the known slots are ignored: neither 7 nor -2 creates any of the six files.
    UIToolManager::applyUIBoardModel(board(kUUID1, "seven"), 7);
    UIToolManager::applyUIBoardModel(board(kUUID1, "minus two"), -2);
    for (const auto& slot : kSlotFiles)
        EXPECT_FALSE(exists(slot)) << slot;

    UIToolManager::applyUIBoardModel(board(kUUID2, "lock"), UIBoardSlotLock);
    EXPECT_EQ(UIToolManager::getLockModel()->name, "lock");
    EXPECT_TRUE(exists(kSlotFiles[UIBoardSlotLock]));
    EXPECT_FALSE(exists(kSlotFiles[UIBoardSlotHome]));

    UIToolManager::applyUIBoardModel(board(kUUID1, "everywhere"), UIBoardSlotAll);
    // One file serves as the pattern for the rest, because applying to all slots must write the
    // same bytes everywhere.
    const auto home = nv::files::read(kSlotFiles[UIBoardSlotHome]);
    for (const auto& slot : kSlotFiles)
        EXPECT_EQ(nv::files::read(slot).value(), home.value()) << slot;
    // The getters share one signature, so they can be listed as plain function pointers.
    for (auto getter : {UIToolManager::getHomeModel, UIToolManager::getLockModel, UIToolManager::getCCModel,
                        UIToolManager::getPSModel, UIToolManager::getWXModel, UIToolManager::getCallModel})
        EXPECT_EQ(getter()->name, "everywhere");
}

// The length is counted in UTF-16 units and must exceed ten. Ten Chinese characters are ten units
// and fail; six emoji take two units each, twelve in all, and pass.
TEST_F(BoardStore, SlotReadersGiveTheEmptyBoardUnlessTheUuidIsLongerThanTenUnits)
{
    // An absent file value means that the slot file does not exist for this case.
    struct Case { const char* what; std::optional<Value> file; bool valid; };
    const Case cases[] = {
        {"missing file", std::nullopt, false},
        {"uuid of the empty string", Dictionary{{"uuid", ""}, {"name", "x"}}, false},
        {"uuid of ten characters", Dictionary{{"uuid", "0123456789"}}, false},
        {"no uuid key: \"(null)\"", Dictionary{{"name", "x"}}, false},
        {"ten Chinese characters", Dictionary{{"uuid", "一二三四五六七八九十"}}, false},
        {"eleven characters", Dictionary{{"uuid", "0123456789A"}}, true},
        {"six emoji make twelve units", Dictionary{{"uuid", "😀😀😀😀😀😀"}}, true},
        {"an array instead of a board", Array{Dictionary{{"uuid", kUUID1}}}, false},
    };
    for (const auto& c : cases) {
        // Removes the file of the previous case, so the "missing file" case holds wherever it
        // stands in the table.
        std::filesystem::remove(nv::devicefs::resolve(kSlotFiles[UIBoardSlotHome]));
        if (c.file)
            writePlist(kSlotFiles[UIBoardSlotHome], *c.file);
        auto read = UIToolManager::getHomeModel();
        EXPECT_EQ(read->isValid(), c.valid) << c.what;
        if (!c.valid) {
            // The reader does not return a half-filled board: even where the file had a name or a
            // short uuid, the caller gets a board without them.
            EXPECT_FALSE(read->uuid) << c.what << ": the empty board has every field absent";
            EXPECT_TRUE(read->items.empty()) << c.what;
        }
    }
    writeRaw(kSlotFiles[UIBoardSlotHome], "garbage");
    EXPECT_FALSE(UIToolManager::getHomeModel()->uuid);

    // The panel's clear action: a board whose uuid is "" clears the slot.
    UIToolManager::applyUIBoardModel(board(kUUID1, "shown"), UIBoardSlotCall);
    UIBoardModel cleared;
    cleared.uuid = "";
    UIToolManager::applyUIBoardModel(cleared, UIBoardSlotCall);
    EXPECT_FALSE(UIToolManager::getCallModel()->isValid());
    // Clearing keeps the slot file and writes an empty uuid into it, which the reader then treats
    // as no board.
    EXPECT_EQ(*readPlist(kSlotFiles[UIBoardSlotCall])->dictionary()->find("uuid"), Value(""));
}

// The container folders have arbitrary names, so the app is recognised by the identifier in their
// metadata. Another app, unreadable metadata and metadata without the right key must each be
// passed over without ending the search.
TEST_F(BoardStore, WeChatPathLooksForTheContainerOfTheMessagingApp)
{
    EXPECT_EQ(UIToolManager::getWXPath(), "");
    installWeChat("0A-OTHER", "com.example.other");
    writeRaw(std::string(boardfiles::kContainersFolder) + "1B-BROKEN/" + std::string(boardfiles::kContainerMetadata), "junk");
    // Holds the right identifier under the wrong key, which must not count as a match.
    writePlist(std::string(boardfiles::kContainersFolder) + "2C-NOKEY/" + std::string(boardfiles::kContainerMetadata),
               Dictionary{{"other", "com.tencent.xin"}});
    EXPECT_EQ(UIToolManager::getWXPath(), "");
    installWeChat("3D-WECHAT", "com.tencent.xin");
    // The result is the Documents folder inside the container, not the container itself.
    EXPECT_EQ(UIToolManager::getWXPath(), "/var/mobile/Containers/Data/Application/3D-WECHAT/Documents");
}

// Goes through three deliverables in turn. The panel writes into the app's container, the chat
// extension reads below its home folder, and the settings one uses the preferences folder.
TEST_F(BoardStore, EachDeliverableHasItsOwnMessagingAppSlotFile)
{
    const std::string container = "/var/mobile/Containers/Data/Application/3D-WECHAT";
    // The panel without the messaging app installed writes no messaging-app file.
    NivoraSetDeliverable(NivoraDeliverable::panel);
    UIToolManager::applyUIBoardModel(board(kUUID1, "panel"), UIBoardSlotWeChat);
    // With no container found, applying to all slots skips the messaging app's file and still
    // writes the others.
    UIToolManager::applyUIBoardModel(board(kUUID1, "panel"), UIBoardSlotAll);
    EXPECT_FALSE(exists(kSlotFiles[UIBoardSlotWeChat]));
    EXPECT_TRUE(exists(kSlotFiles[UIBoardSlotCall]));
    EXPECT_NE(nv::test::systemLogText().find("****************"), std::string::npos) << "code 4 logs the (empty) folder";

    // From here on the search finds a container, so the same call that wrote nothing above now
    // writes a file.
    installWeChat("3D-WECHAT", "com.tencent.xin");
    UIToolManager::applyUIBoardModel(board(kUUID1, "panel"), UIBoardSlotWeChat);
    EXPECT_TRUE(exists(container + "/Documents/wxmodel"));
    EXPECT_NE(nv::test::systemLogText().find("********" + container + "/Documents********"), std::string::npos);
    EXPECT_EQ(UIToolManager::getWXModel()->name, "panel");

    // The messaging-app extension reads from its own home folder, its container.
    NivoraSetDeliverable(NivoraDeliverable::chat);
    // The container becomes the home folder, so the file the panel wrote above is found under
    // Documents without a search.
    nv::setHomeDirectory(container);
    EXPECT_EQ(UIToolManager::getWXModel()->name, "panel");
    EXPECT_NE(nv::test::systemLogText().find("********path:" + container + "/Documents/wxmodel********"), std::string::npos);
    EXPECT_NE(nv::test::systemLogText().find("********dic:{"), std::string::npos);
    // With the home folder moved back there is no such file below it, so the reader gives the
    // empty board and logs a null dictionary.
    nv::setHomeDirectory("/var/mobile");
    EXPECT_FALSE(UIToolManager::getWXModel()->uuid);
    EXPECT_NE(nv::test::systemLogText().find("********dic:(null)********"), std::string::npos);

    // The other extensions use the preferences folder.
    NivoraSetDeliverable(NivoraDeliverable::settingsApp);
    // The file in the app's container still exists, but this deliverable looks in the preferences
    // folder, where nothing has been written yet.
    EXPECT_FALSE(UIToolManager::getWXModel()->uuid);
    UIToolManager::applyUIBoardModel(board(kUUID2, "shared"), UIBoardSlotWeChat);
    EXPECT_TRUE(exists(kSlotFiles[UIBoardSlotWeChat]));
    EXPECT_EQ(UIToolManager::getWXModel()->name, "shared");
}

// Adds the per-contact file, which holds two lists: "call_in", chosen by passing true, and
// "call_out", chosen by passing false.
class ContactBoards : public BoardStore {
protected:
    // The contact's key is stored as the board's name, so lookups compare names and not uuids.
    UIBoardModel contactBoard(std::string key, std::string uuid)
    {
        auto b = board(std::move(uuid), std::move(key));
        b.backgroundColorStr = "0,0,0,1";
        return b;
    }
    // Writes each entry as its name and the first character of its uuid: "111" saved with kUUID2
    // gives "111/2". This shows which of several boards for a contact is left.
    std::vector<std::string> listNames(std::string_view list)
    {
        std::vector<std::string> names;
        auto file = readPlist(boardfiles::kContactBoards);
        const Value* entries = file && file->dictionary() ? file->dictionary()->find(list) : nullptr;
        // Keeps a list that does not exist apart from one that exists and is empty.
        if (!entries)
            return {"<no list>"};
        for (const auto& entry : *entries->array())
            names.push_back(*entry.dictionary()->find("name")->string() + "/"
                            + entry.dictionary()->find("uuid")->string()->substr(0, 1));
        return names;
    }
};

TEST_F(ContactBoards, LookupsMatchTheKeyExactlyInTheChosenDirection)
{
    EXPECT_FALSE(UIToolManager::getModelForContact("13800138000", true)->uuid) << "no file";
    UIToolManager::saveModelForContact(contactBoard("13800138000", kUUID1), true);
    EXPECT_EQ(listNames("call_in"), std::vector<std::string>{"13800138000/1"});
    EXPECT_EQ(listNames("call_out"), std::vector<std::string>{"<no list>"}) << "a new file holds only its list";

    EXPECT_EQ(UIToolManager::getModelForContact("13800138000", true)->uuid, kUUID1);
    EXPECT_FALSE(UIToolManager::getModelForContact("13800138000", false)->uuid) << "YES never looks at call_out";
    // A number with a country code in front does not match the stored one, nor does a shortened
    // number on the next line. Callers have to use the same form of the key for saving and looking
    // up.
    EXPECT_FALSE(UIToolManager::getModelForContact("8613800138000", true)->uuid) << "exact match only";
    EXPECT_FALSE(UIToolManager::getModelForContact("1380013800", true)->uuid);

    UIToolManager::saveModelForContact(contactBoard("555", kUUID2), false);
    EXPECT_EQ(UIToolManager::getModelForContact("555", false)->uuid, kUUID2);
    EXPECT_FALSE(UIToolManager::getModelForContact("555", true)->uuid);
}

// The new board goes to the end of the list and the old one is dropped, so 111 moves behind 333.
// The template library differs: it replaces a board in its place.
TEST_F(ContactBoards, SavingReplacesTheContactsBoardAndKeepsTheOthersInOrder)
{
    UIToolManager::saveModelForContact(contactBoard("111", kUUID1), true);
    UIToolManager::saveModelForContact(contactBoard("222", kUUID1), true);
    UIToolManager::saveModelForContact(contactBoard("333", kUUID1), true);
    UIToolManager::saveModelForContact(contactBoard("111", kUUID2), true);
    EXPECT_EQ(listNames("call_in"), (std::vector<std::string>{"222/1", "333/1", "111/2"}));
    EXPECT_EQ(UIToolManager::getModelForContact("111", true)->uuid, kUUID2);
}

TEST_F(ContactBoards, DeleteRemovesTheFirstMatchAndAlwaysWritesTheList)
{
    UIToolManager::deleteModelForContact("111", false);
    EXPECT_FALSE(exists(boardfiles::kContactBoards)) << "no file, nothing to do";

    // The same contact appears twice, with different uuids, so the test can see which entry a
    // deletion removes.
    writePlist(boardfiles::kContactBoards,
               Dictionary{{"call_in", Array{UIToolManager::boardModelToDic(contactBoard("111", kUUID1)),
                                            UIToolManager::boardModelToDic(contactBoard("111", kUUID2))}}});
    // Neither the contact nor the call_out list exists, yet the file is rewritten with an empty
    // list added.
    UIToolManager::deleteModelForContact("999", false);
    EXPECT_EQ(listNames("call_out"), std::vector<std::string>{}) << "an empty call_out list is added";
    UIToolManager::deleteModelForContact("111", true);
    EXPECT_EQ(listNames("call_in"), std::vector<std::string>{"111/2"});

    // Neither deleting nor saving may change a file that cannot be read. The template library
    // behaves the other way round and starts over at the next save.
    writeRaw(boardfiles::kContactBoards, "damaged");
    UIToolManager::deleteModelForContact("111", true);
    UIToolManager::saveModelForContact(contactBoard("111", kUUID1), true);
    EXPECT_EQ(nv::files::read(boardfiles::kContactBoards).value(), nv::Bytes({'d', 'a', 'm', 'a', 'g', 'e', 'd'}))
        << "a damaged file is left alone, not replaced by one contact";
}

// Three conditions lead to the general call board: the call deliverable is set, the contact file
// exists, and it has no board for this contact in the chosen direction.
TEST_F(ContactBoards, TheCallScreenFallsBackToTheCallSlotOnlyWhenTheFileExists)
{
    UIToolManager::applyUIBoardModel(board(kUUID3, "general call board"), UIBoardSlotCall);
    NivoraSetDeliverable(NivoraDeliverable::call);
    // The call slot already holds a board, so an empty result shows that the fallback was not
    // taken.
    EXPECT_FALSE(UIToolManager::getModelForContact("111", true)->uuid) << "no per-contact file: empty board";

    UIToolManager::saveModelForContact(contactBoard("111", kUUID1), true);
    EXPECT_EQ(UIToolManager::getModelForContact("111", true)->uuid, kUUID1);
    EXPECT_EQ(UIToolManager::getModelForContact("222", true)->uuid, kUUID3);
    // The file has only a call_in list, so a lookup in the other direction also ends at the call
    // slot.
    EXPECT_EQ(UIToolManager::getModelForContact("111", false)->uuid, kUUID3) << "missing list";

    NivoraSetDeliverable(NivoraDeliverable::panel);
    // The panel gets the empty board for an unknown contact with the same files in place, so the
    // fallback depends on the deliverable.
    EXPECT_FALSE(UIToolManager::getModelForContact("222", true)->uuid);
}

TEST(ContactKeys, PunctuationAndSpacesAreRemoved)
{
    EXPECT_EQ(UIToolManager::contactKeyForPhoneNumber("+86 (138) 0013-8000"), "8613800138000");
    // A dot is kept, unlike the plus sign, brackets, hyphen and spaces in the number above, so
    // "138.0013" and "1380013" are different keys.
    EXPECT_EQ(UIToolManager::contactKeyForPhoneNumber("138.0013"), "138.0013");
}

} // namespace
