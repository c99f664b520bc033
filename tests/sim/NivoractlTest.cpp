// nivoractl run as a separate process against a fresh device folder, as scripts use it.

#include "model/BoardFiles.h"
#include "model/MMLocalSettingManager.h"
#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/foundation/PropertyListSerialization.h"
#include "tests/support/DeviceFolder.h"
#include "tests/support/RunProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;
namespace boardfiles = nivora::boardfiles;
using nv::plist::Array;
using nv::plist::Dictionary;
using nv::plist::Value;

// These tests start the nivoractl binary as a child process and check its exit code, output and
// error text. Since the tool runs in its own process, the test sees its effects only through the
// device folder, which it then reads with the model classes, the property list reader or raw file
// snapshots. A test usually imports a board from a file outside the device folder, applies or
// clears it on screen slots, and reads back the boards and refresh flags. Exit status 0 means
// success, 2 a refused command and 1 a write that failed; the last two must leave the device files
// unchanged.
const std::string kUUID = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";

// The test reads the device as the tool writes it: as the panel.
class Nivoractl : public nv::test::DeviceRootTest {
protected:
    // The deliverable is set in the test process only. The child has its own memory, so this
    // cannot influence what the tool does.
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        NivoraSetDeliverable(NivoraDeliverable::panel);
    }
    // Puts the tool's path and the device root before the command, so {"boards", "list"} becomes
    // "nivoractl --root DIR boards list". The vector is taken by value, so the caller's list stays
    // as it was.
    nv::test::ProcessResult run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {NIVORACTL_PATH, "--root", root().string()});
        return nv::test::runProcess(arguments);
    }
    // Runs a command that must succeed and returns its output.
    std::string ok(std::vector<std::string> arguments)
    {
        auto result = run(arguments);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function that returns
        // void. After a failure the caller goes on with whatever output there was.
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        return result.output;
    }
    // Writes the import file beside the device folder, not in it, so that it never shows up in
    // snapshot(). The folder's unique name is the prefix, as in
    // "nivora-device-ab12cd-board.plist", which keeps tests running at the same time from sharing
    // a file.
    std::string boardFile(const std::string& name, const Value& content)
    {
        const fs::path path = root() / ".." / (root().filename().string() + "-" + name);
        EXPECT_TRUE(nv::files::writeMachineFileAtomically(path, asBytes(nv::plist::toXml(content))));
        m_outside.push_back(path);
        return path.string();
    }
    // The import files lie outside the device folder and do not go away with it. Their paths run
    // through root() / "..", which resolves only while that folder exists, so they are removed
    // here, before the fixture's destructor deletes it.
    void TearDown() override
    {
        for (const auto& path : m_outside)
            fs::remove(path);
        DeviceRootTest::TearDown();
    }
    // A view of the string's bytes, not a copy, so the text must outlive the span. A temporary
    // passed within a call, as in parse(asBytes(ok(...))), lives until the full expression ends.
    static std::span<const std::uint8_t> asBytes(const std::string& text)
    {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }
    // Holds only a few keys on purpose: the import test relies on borderWidth being absent. The
    // Chinese item texts take non-ASCII content through the tool as well.
    Dictionary sampleBoard(const std::string& uuid, const std::string& name)
    {
        return Dictionary{{"name", name},
                          {"uuid", uuid},
                          {"alpha", "1.0"},
                          {"items", Array{Dictionary{{"name", "文字"}, {"text", "你好"}, {"x", "0"}}}}};
    }
    // Every file of the device with its content.
    std::map<std::string, std::string> snapshot()
    {
        // Keyed by path, so two snapshots are equal only if the same files exist with the same
        // bytes; an added, removed or altered file breaks equality. Empty folders are not
        // recorded.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root()))
            if (entry.is_regular_file()) {
                std::ifstream in(entry.path(), std::ios::binary);
                files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
            }
        return files;
    }
    // Asks the manager in this process rather than the tool, so a value set by the child is found
    // only if it reached the device folder. A key without a value reads as "".
    std::string setting(std::string_view key) { return MMLocalSettingManager::shared().getValueForKey(key); }

private:
    // Paths written by boardFile(), kept for TearDown() to delete.
    std::vector<fs::path> m_outside;
};

TEST_F(Nivoractl, ABoardIsImportedAppliedAndReadBackAsTheExtensionsSeeIt)
{
    ok({"boards", "import", boardFile("board.plist", sampleBoard(kUUID, "周末"))});
    // The whole output is compared, so this also proves that the library holds exactly one board.
    EXPECT_EQ(ok({"boards", "list"}), kUUID + "\t周末\n");
    auto shown = nv::plist::parse(asBytes(ok({"boards", "show", kUUID})));
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown->dictionary()->find("name"), Value("周末"));
    EXPECT_EQ(*shown->dictionary()->find("borderWidth"), Value("(null)")) << "missing keys read as the readers read them";

    ok({"slots", "apply", kUUID, "lock"});
    EXPECT_EQ(UIToolManager::getLockModel()->uuid, kUUID);
    // Applying to one slot must not touch another: home has no board, and its flag was never
    // stored, hence "" rather than "0".
    EXPECT_FALSE(UIToolManager::getHomeModel()->uuid);
    EXPECT_EQ(setting(MMSettingKey::lockScreenNeedRefresh), "1");
    EXPECT_EQ(setting(MMSettingKey::homeScreenNeedRefresh), "");
    // Code 1 is the lock slot applied by name above, so this also checks that name and code lead
    // to the same slot.
    auto slot = nv::plist::parse(asBytes(ok({"slots", "show", "1"})));
    ASSERT_TRUE(slot);
    EXPECT_EQ(*slot, Value(UIToolManager::boardModelToDic(*UIToolManager::getLockModel())));

    // Importing the same uuid again replaces the board in place.
    ok({"boards", "import", boardFile("renamed.plist", sampleBoard(kUUID, "renamed"))});
    // One line with the new name shows that the board was replaced; an appended copy would give a
    // second line.
    EXPECT_EQ(ok({"boards", "list"}), kUUID + "\trenamed\n");
}

TEST_F(Nivoractl, ApplyingToAllAndClearingFollowThePanel)
{
    ok({"boards", "import", boardFile("board.plist", sampleBoard(kUUID, "all"))});
    // Both call videos need a value first, or the later check that clearing the call screen
    // empties them would prove nothing.
    ok({"settings", "set", "userdefaults_incommingcall_url", "file:///var/mobile/in.mp4"});
    ok({"settings", "set", "userdefaults_outgoingcall_url", "file:///var/mobile/out.mp4"});

    // Without the messaging app, "all" leaves its slot out and says so.
    auto all = run({"slots", "apply", kUUID, "all"});
    // run() is used instead of ok() because the note about the skipped slot is on standard error,
    // although the command succeeds.
    EXPECT_EQ(all.exitCode, 0) << all.errors;
    EXPECT_NE(all.errors.find("messaging app"), std::string::npos);
    for (auto getter : {UIToolManager::getHomeModel, UIToolManager::getLockModel, UIToolManager::getCCModel,
                        UIToolManager::getPSModel, UIToolManager::getCallModel})
        EXPECT_EQ(getter()->uuid, kUUID);
    // Goes by the slot table instead of a list of keys, so a slot added to the table is checked
    // here too.
    for (const auto& slot : nivora::kScreenSlots)
        EXPECT_EQ(setting(slot.needRefreshKey), "1") << slot.name;

    // Clearing the call screen only empties the two call videos.
    ok({"slots", "clear", "call"});
    // The board itself stays on the call screen after this clear; only "clear all" below takes it
    // away.
    EXPECT_EQ(UIToolManager::getCallModel()->uuid, kUUID);
    EXPECT_EQ(setting(MMSettingKey::incomingCallUrl), "");
    EXPECT_EQ(setting(MMSettingKey::outgoingCallUrl), "");

    // Applying to all left this flag at "1". It is put back to "0" so that the "1" expected below
    // can come only from the clear.
    ok({"settings", "set", "NIVORA_HOMESCREEN_MODEL_NEEDREFRESH", "0"});
    ok({"slots", "clear", "home"});
    EXPECT_FALSE(UIToolManager::getHomeModel()->uuid);
    // A cleared slot keeps its file, with an empty uuid in it, and the model reader reports that
    // as no uuid at all. Both sides are checked: the model above and the stored dictionary here.
    EXPECT_EQ(*nv::plist::readFile(nivora::screenSlot(UIBoardSlotHome).boardFile)->dictionary()->find("uuid"), Value(""));
    EXPECT_EQ(setting(MMSettingKey::homeScreenNeedRefresh), "1");

    ok({"slots", "clear", "all"});
    // Home is left out because it was cleared and checked above.
    for (auto getter : {UIToolManager::getLockModel, UIToolManager::getCCModel, UIToolManager::getPSModel,
                        UIToolManager::getCallModel})
        EXPECT_FALSE(getter()->uuid);
}

TEST_F(Nivoractl, TheMessagingAppSlotGoesIntoItsContainer)
{
    // Makes the messaging app look installed: a container folder whose metadata file carries the
    // app's identifier. Without it, "slots apply ... wechat" is refused, as the bad input test
    // shows.
    const std::string container = std::string(boardfiles::kContainersFolder) + "7F-WECHAT";
    ASSERT_TRUE(nv::plist::writeFile(container + "/" + std::string(boardfiles::kContainerMetadata),
                                     Dictionary{{"MCMMetadataIdentifier", "com.tencent.xin"}}));
    ok({"boards", "import", boardFile("board.plist", sampleBoard(kUUID, "wx"))});
    ok({"slots", "apply", kUUID, "wechat"});
    auto stored = nv::plist::readFile(container + "/Documents/wxmodel");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored->dictionary()->find("name"), Value("wx"));
    EXPECT_EQ(setting(MMSettingKey::weChatNeedRefresh), "1");
    // The board must be in the app's container only; the file named in the slot table for this
    // slot is not written.
    EXPECT_FALSE(nv::files::exists(nivora::screenSlot(UIBoardSlotWeChat).boardFile));
}

TEST_F(Nivoractl, SettingsAreListedOneLinePerKeyWithLongValuesShortened)
{
    ok({"settings", "set", "NIVORA_CUSTOM_TYPE", "1"});
    // Tab, carriage return and line feed would break a listing of one line per key. "get" prints
    // them raw, while "list" must escape them.
    ok({"settings", "set", "multi", "a\tb\r\nc"});
    ok({"settings", "set", "HOMESCREEN_PREVIEW_IMAGE", std::string(500, 'Q')});
    EXPECT_EQ(ok({"settings", "get", "multi"}), "a\tb\r\nc\n");
    // A key that was never set is no error: "get" prints an empty line and exits with 0.
    EXPECT_EQ(ok({"settings", "get", "NIVORA_DY_TYPE"}), "\n");
    // The keys are expected in the order they were set, not sorted. The 500-byte value is cut to
    // its first 40 characters followed by its full size.
    EXPECT_EQ(ok({"settings", "list"}), "NIVORA_CUSTOM_TYPE\t1\nmulti\ta\\tb\\r\\nc\nHOMESCREEN_PREVIEW_IMAGE\t"
                                            + std::string(40, 'Q') + "... (500 bytes)\n");
    // The shortening belongs to the listing alone; the stored value is still complete.
    EXPECT_EQ(setting("HOMESCREEN_PREVIEW_IMAGE").size(), 500u);
}

TEST_F(Nivoractl, HelpGivesEveryCommandWithWhatItDoes)
{
    const auto help = nv::test::runProcess({NIVORACTL_PATH, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Each entry spans the usage line, the line break and the first word of the description, so a
    // command listed without its description fails too.
    const std::string usages[] = {
        "nivoractl --root DIR settings get KEY\n      prints",
        "nivoractl --root DIR settings set KEY VALUE\n      stores",
        "nivoractl --root DIR boards import FILE\n      saves",
        "nivoractl --root DIR slots apply UUID SLOT\n      writes",
        "nivoractl --root DIR bus status\n      prints",
        "nivoractl --root DIR notify observe NAME... [--count N] [--timeout SECONDS]\n      prints",
        "nivoractl --root DIR render SLOT --at SECONDS --out FILE.png [--landscape] [--scale S]\n      builds",
        "nivoractl demo DIR\n      makes",
        "SLOT is one of home, lock, cc, settings, wechat, call, all or the code -1 to 5\n",
        "SLOT is one of home, lock, cc, settings, wechat, call or the code 0 to 5\n",
    };
    for (const auto& usage : usages)
        EXPECT_NE(help.output.find(usage), std::string::npos) << usage;

    // A group's own help, without a device folder.
    const auto slots = nv::test::runProcess({NIVORACTL_PATH, "slots", "--help"});
    EXPECT_EQ(slots.exitCode, 0) << slots.errors;
    // Position 0 means that the output starts with the group's name, not just that it contains it.
    EXPECT_EQ(slots.output.find("slots: "), 0u);
    EXPECT_NE(slots.output.find("slots clear SLOT"), std::string::npos);
    EXPECT_EQ(slots.output.find("settings get"), std::string::npos);

    // No arguments at all counts as misuse: the same help text, but on standard error and with
    // status 2.
    const auto bare = nv::test::runProcess({NIVORACTL_PATH});
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_EQ(bare.errors, help.output) << "without arguments the help goes to standard error";
    auto noCommand = run({"boards"});
    EXPECT_NE(noCommand.errors.find("try nivoractl boards --help"), std::string::npos) << noCommand.errors;
}

// A command on the device's data maps the core platform alone; the device and render
// commands bring the graphics and media libraries with their module.
TEST_F(Nivoractl, ADataCommandLoadsTheCorePlatformOnly)
{
    auto loaded = [&](std::vector<std::string> arguments) {
        // LD_DEBUG=files makes the glibc loader report the libraries it loads on standard error.
        // Setting it through env limits it to the tool, and the test process keeps its own
        // environment.
        arguments.insert(arguments.begin(), {"/usr/bin/env", "LD_DEBUG=files", NIVORACTL_PATH, "--root", root().string()});
        return nv::test::runProcess(arguments).errors; // the loader's report
    };
    const std::string data = loaded({"settings", "get", "NIVORA_CUSTOM_TYPE"});
    // Guards the checks below: with an empty or unread report, the search for unwanted libraries
    // would succeed without proving anything.
    EXPECT_NE(data.find("libnivoracore.so"), std::string::npos) << "the loader's report is read";
    for (const char* heavy : {"libnivoraui.so", "libnivoramedia.so", "libnivoractl_device.so", "libcairo", "libpango", "libavcodec"})
        EXPECT_EQ(data.find(heavy), std::string::npos) << heavy;

    // The counterpart to the check above: here the device module and the UI library must appear,
    // which also shows that these two names match the loader's spelling.
    const std::string device = loaded({"bus", "status"});
    for (const char* heavy : {"libnivoractl_device.so", "libnivoraui.so"})
        EXPECT_NE(device.find(heavy), std::string::npos) << heavy;
}

TEST_F(Nivoractl, BadInputExitsWithStatusTwoAndChangesNoFile)
{
    // The device gets a board and a setting first, so that the comparison at the end has content
    // that a faulty command could damage.
    ok({"boards", "import", boardFile("board.plist", sampleBoard(kUUID, "kept"))});
    ok({"settings", "set", "NIVORA_CUSTOM_TYPE", "1"});
    // The array holds a valid board, so only the outer type is wrong and the message must say so.
    const std::string notADictionary = boardFile("array.plist", Array{sampleBoard(kUUID, "x")});
    const std::string shortUUID = boardFile("short.plist", sampleBoard("0123456789", "short"));
    const std::string malformed = boardFile("malformed.plist", "placeholder");
    // boardFile() is used for its path and its cleanup; its content is then replaced with
    // unfinished XML. The stream is a temporary and closes at the end of this statement, before
    // the tool reads the file.
    std::ofstream(malformed, std::ios::trunc) << "<plist><dict>";
    const auto before = snapshot();

    // named is text the error message must contain. Where it comes from c_str(), the string it
    // points into has to outlive the table, as malformed does.
    struct Case { std::vector<std::string> arguments; const char* named; };
    // The cases cover unknown and incomplete commands, unreadable or unsuitable files, unknown
    // boards and bad slots. Slot codes end at 5, so 7 is refused; code 4 is the messaging app,
    // which is not installed here. Named on its own that slot is an error, whereas "all" just
    // skips it. run() adds --root to every case, which is what makes the demo command fail.
    const Case cases[] = {
        {{"bogus"}, "bogus"},
        {{"settings"}, "settings"},
        {{"settings", "frobnicate"}, "frobnicate"},
        {{"settings", "get"}, "settings get KEY"},
        {{"settings", "set", "KEY"}, "settings set KEY VALUE"},
        {{"settings", "set", "", "1"}, "key is empty"},
        {{"boards", "show", "nope"}, "nope"},
        {{"boards", "delete", "nope"}, "nope"},
        {{"boards", "import", "/no/such/file.plist"}, "/no/such/file.plist"},
        {{"boards", "import", malformed}, malformed.c_str()},
        {{"boards", "import", notADictionary}, "not a board dictionary"},
        {{"boards", "import", shortUUID}, "uuid"},
        {{"slots", "show", "dock"}, "dock"},
        {{"slots", "show", "all"}, "one slot"},
        {{"slots", "apply", "nope", "home"}, "nope"},
        {{"slots", "apply", kUUID, "7"}, "'7'"},
        {{"slots", "apply", kUUID, "wechat"}, "messaging app"},
        {{"slots", "clear", "4"}, "messaging app"},
        {{"slots", "clear"}, "slots clear SLOT"},
        {{"slots", "frob", "home"}, "expected show, apply or clear"},
        {{"render", "all", "--at", "1", "--out", "x.png"}, "one slot"},
        {{"render", "home"}, "render SLOT --at SECONDS --out FILE.png"},
        {{"demo", "x"}, "without --root"},
    };
    for (const auto& c : cases) {
        std::string label;
        for (const auto& a : c.arguments)
            label += a + " ";
        auto result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << label;
        EXPECT_NE(result.errors.find(c.named), std::string::npos) << label << "-> " << result.errors;
        // Exactly one line break: scripts get a single-line message, not a message followed by the
        // help text.
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << label << "-> " << result.errors;
    }
    // Compared once after all the cases, so a failure shows that some command changed a file but
    // not which one.
    EXPECT_EQ(snapshot(), before);

    auto noRoot = nv::test::runProcess({NIVORACTL_PATH, "settings", "list"});
    EXPECT_EQ(noRoot.exitCode, 2);
    EXPECT_NE(noRoot.errors.find("--root"), std::string::npos);
    // A root that does not exist is refused, and the message names it.
    auto missingRoot = nv::test::runProcess({NIVORACTL_PATH, "--root", (root() / "absent").string(), "settings", "list"});
    EXPECT_EQ(missingRoot.exitCode, 2);
    EXPECT_NE(missingRoot.errors.find("absent"), std::string::npos);
}

TEST_F(Nivoractl, AWriteThatFailsOnAFullDiskExitsWithStatusOneAndLeavesTheFilesAsTheyWere)
{
    ok({"boards", "import", boardFile("board.plist", sampleBoard(kUUID, "kept"))});
    // Fills the lock slot so that the later "slots clear lock" has a board to remove.
    ok({"slots", "apply", kUUID, "lock"});
    ok({"settings", "set", "NIVORA_CUSTOM_TYPE", "1"});
    // A uuid of its own, so this import would add a board to the library rather than replace the
    // first one.
    const std::string second = boardFile("second.plist", sampleBoard("6F9619FF-8B86-4D01-B42D-00CF4FC964FF", "second"));
    const auto before = snapshot();

    struct Case { std::vector<std::string> arguments; const char* named; };
    const Case cases[] = {
        {{"settings", "set", "NIVORA_CUSTOM_TYPE", "0"}, "NIVORA_CUSTOM_TYPE"},
        {{"boards", "import", second}, "library"},
        {{"slots", "apply", kUUID, "home"}, "home"},
        {{"slots", "clear", "lock"}, "lock"},
    };
    // Every file the tool writes is larger than this, so each write fails part-way.
    const nv::test::ProcessLimits fullDisk{.fileSize = 64};
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        // Builds the same command line as run(), which has no way to pass process limits.
        arguments.insert(arguments.begin(), {NIVORACTL_PATH, "--root", root().string()});
        auto result = nv::test::runProcess(arguments, fullDisk);
        // Status 1 sets a failed write apart from a refused command, which exits with 2.
        EXPECT_EQ(result.exitCode, 1) << c.arguments[0] << " " << c.arguments[1] << ": " << result.errors;
        EXPECT_NE(result.errors.find(c.named), std::string::npos) << result.errors;
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
        // The previous files are whole, and no half-written temporary file stays behind.
        EXPECT_EQ(snapshot(), before) << c.arguments[0] << " " << c.arguments[1];
    }
}

} // namespace
