// nivoractl putting things into a device folder that is not running: what a build
// made, pictures and videos, contacts.

#include "platform/device/CNContactStore.h"
#include "platform/device/DeviceTextFile.h"
#include "platform/device/ExtensionLoader.h"
#include "platform/device/PhotoCatalogue.h"
#include "platform/device/PhotoPosters.h"
#include "platform/device/PreferenceBundles.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/foundation/PropertyListSerialization.h"
#include "platform/graphics/UIImage.h"
#include "platform/system/DeviceFileSystem.h"
#include "tests/support/DeviceFolder.h"
#include "tests/support/RunProcess.h"
#include "tests/platform/media/TestClips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using nv::plist::Array;
using nv::plist::Dictionary;
using nv::plist::Value;

// Runs `nivoractl device` commands on a device folder with no device booted, then checks the files
// they leave by reading them back through the platform's own readers. Source material such as
// builds and text files is made in a second folder beside the device's, so a listing of the device
// folder shows just what the commands changed there. The tests cover installing a build, adding
// photos and contacts, refusing bad input without a trace, and the help text. SetUp and TearDown
// wrap the base fixture's, since the second folder's name is derived from the device root.
class DeviceContent : public nv::test::DeviceRootTest {
protected:
    void SetUp() override
    {
        // The base goes first because the next line needs root().
        DeviceRootTest::SetUp();
        // Appending to the name gives a sibling, not a child: for a root /tmp/x it is
        // /tmp/x-outside, which snapshot() does not walk.
        m_outside = root().string() + "-outside";
        fs::create_directories(m_outside);
    }
    void TearDown() override
    {
        fs::remove_all(m_outside);
        DeviceRootTest::TearDown();
    }
    // Puts the program, the root and the word device in front, so a test passes just what follows,
    // such as {"install", folder}.
    nv::test::ProcessResult run(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), {NIVORACTL_PATH, "--root", root().string(), "device"});
        return nv::test::runProcess(arguments);
    }
    // A folder outside the device.
    const fs::path& outside() const { return m_outside; }
    // Returns nothing because ASSERT_TRUE leaves the function with a plain return. A failed write
    // is recorded as a failure, but the calling test goes on unless it checks for that.
    void writeList(const fs::path& path, const Value& value)
    {
        fs::create_directories(path.parent_path());
        const std::string xml = nv::plist::toXml(value);
        // The span only borrows the bytes of xml, so the string has to live until the write
        // returns.
        ASSERT_TRUE(nv::files::writeMachineFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size())).ok());
    }
    // Every file under the device folder with its size.
    std::vector<std::string> snapshot() const
    {
        std::vector<std::string> files;
        // A regular file is listed as its relative path, a space and its size, and a folder as its
        // path alone, so an added empty folder also shows up in a comparison.
        for (const auto& entry : fs::recursive_directory_iterator(root()))
            files.push_back(fs::relative(entry.path(), root()).string()
                            + (entry.is_regular_file() ? " " + std::to_string(entry.file_size()) : ""));
        // Directory iteration has no promised order, so two listings can be compared only once
        // sorted.
        std::sort(files.begin(), files.end());
        return files;
    }

private:
    fs::path m_outside;
};

// Builds the property list that says which executables an extension is for: {"SpringBoard"}
// becomes Filter, holding Executables, holding that one name.
Dictionary filterFor(const std::vector<std::string>& executables)
{
    return Dictionary{{"Filter", Dictionary{{"Executables", Array(executables.begin(), executables.end())}}}};
}

TEST_F(DeviceContent, InstallTakesTheBuildsExtensionsWithFiltersAndItsPreferenceBundlesWithEntries)
{
    const fs::path build = outside() / "build";
    // An extension, and things that are not one: a library without a filter, a filter
    // without a library, a property list of something else.
    fs::create_directories(build / "shell");
    // The same built library is copied under several names, so what sets the cases apart is the
    // name, the place and the list beside it. Here library and list share the stem libshellthing,
    // which makes them a pair.
    fs::copy_file(TEST_EXTENSION_PATH, build / "shell/libshellthing.so");
    writeList(build / "shell/libshellthing.plist", filterFor({"SpringBoard", "Preferences"}));
    fs::copy_file(TEST_EXTENSION_PATH, build / "shell/libnofilter.so");
    writeList(build / "shell/libnolibrary.plist", filterFor({"SpringBoard"}));
    writeList(build / "shell/Other.plist", Dictionary{{"CFBundleName", "x"}});
    // The build system's own folders are not looked into.
    fs::create_directories(build / "CMakeFiles/hidden");
    fs::copy_file(TEST_EXTENSION_PATH, build / "CMakeFiles/hidden/libbuildsystem.so");
    writeList(build / "CMakeFiles/hidden/libbuildsystem.plist", filterFor({"SpringBoard"}));
    // A preference bundle with its entry beside it.
    fs::create_directories(build / "panel/Panel.bundle");
    fs::copy_file(TEST_EXTENSION_PATH, build / "panel/Panel.bundle/Panel.so");
    writeList(build / "panel/Panel.bundle/Info.plist",
              Dictionary{{"CFBundleExecutable", "Panel.so"}, {"NSPrincipalClass", "PanelController"}});
    // The entry names its bundle without the extension: Panel stands for the folder Panel.bundle
    // next to it. The entry's own file name, PanelEntry, is the name that install reports.
    writeList(build / "panel/PanelEntry.plist", Dictionary{{"label", "面板"}, {"bundle", "Panel"}});

    // What the device had stays; what the build has replaces the device's copy.
    fs::create_directories(root() / "Library/Extensions");
    // A short text stands in the library's place, so the size comparison after the install can
    // tell whether it was replaced.
    std::ofstream(root() / "Library/Extensions/libshellthing.so") << "an older build";
    std::ofstream(root() / "Library/Extensions/libkept.so") << "installed before";

    auto install = run({"install", build.string()});
    ASSERT_EQ(install.exitCode, 0) << install.errors;
    // The whole output is compared, so a third item picked up from the decoys above would fail
    // here as well as in the checks for absent files.
    EXPECT_EQ(install.output, "installed extension libshellthing (for SpringBoard, Preferences)\n"
                              "installed preference bundle PanelEntry (\"面板\")\n");

    const fs::path extensions = root() / "Library/Extensions";
    EXPECT_EQ(fs::file_size(extensions / "libshellthing.so"), fs::file_size(TEST_EXTENSION_PATH));
    EXPECT_TRUE(fs::exists(extensions / "libkept.so"));
    for (const char* absent : {"libnofilter.so", "libnolibrary.plist", "Other.plist", "libbuildsystem.so"})
        EXPECT_FALSE(fs::exists(extensions / absent)) << absent;
    // This is a path as the device sees it, resolved under the device root, whereas the fs::
    // checks around it use host paths built from root().
    auto filter = nv::plist::readFile("/Library/Extensions/libshellthing.plist");
    ASSERT_TRUE(filter.ok());
    // The filter lists SpringBoard and Preferences, so the pair is selected by its executable name
    // even though its bundle identifier is not listed. WeChat matches neither name.
    EXPECT_TRUE(nv::device::filterSelects(*filter, {"com.apple.Preferences", "Preferences"}));
    EXPECT_FALSE(nv::device::filterSelects(*filter, {"com.tencent.xin", "WeChat"}));

    const auto entries = nv::device::preferenceEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "PanelEntry");
    EXPECT_EQ(entries[0].label, "面板");
    EXPECT_TRUE(fs::exists(root() / "Library/PreferenceBundles/Panel.bundle/Panel.so"));

    // Installing again replaces the bundle's folder as a whole.
    fs::remove(build / "panel/Panel.bundle/Panel.so");
    fs::copy_file(TEST_EXTENSION_PATH, build / "panel/Panel.bundle/Renamed.so");
    ASSERT_EQ(run({"install", build.string()}).exitCode, 0);
    EXPECT_FALSE(fs::exists(root() / "Library/PreferenceBundles/Panel.bundle/Panel.so"));
    EXPECT_TRUE(fs::exists(root() / "Library/PreferenceBundles/Panel.bundle/Renamed.so"));
}

TEST_F(DeviceContent, InstallWithoutAFolderTakesTheBuildNivoractlCameFromButNotItsTests)
{
    auto install = run({"install"});
    ASSERT_EQ(install.exitCode, 0) << install.errors;
    // The text stops at the opening bracket, so the test does not depend on which executables the
    // extension's filter lists.
    EXPECT_NE(install.output.find("installed extension libnivora (for "), std::string::npos) << install.output;
    EXPECT_TRUE(fs::exists(root() / "Library/Extensions/libnivora.so"));
    EXPECT_EQ(install.output.find("testextension"), std::string::npos) << install.output;
    EXPECT_FALSE(fs::exists(root() / "Library/Extensions/libnivora_testextension.so"));

    // Named, a test's folder installs what it holds.
    install = run({"install", fs::path(TEST_EXTENSION_PATH).parent_path().string()});
    ASSERT_EQ(install.exitCode, 0) << install.errors;
    EXPECT_TRUE(fs::exists(root() / "Library/Extensions/libnivora_testextension.so"));
}

TEST_F(DeviceContent, PicturesAndVideosJoinTheLibraryInOrderAndContactsTheAddressBook)
{
    // The picture is not among the clips: the relative path climbs out of their folder to the
    // graphics tests' reference images.
    const fs::path picture = nv::test::clipPath("../platform/graphics/golden/content-modes.png");
    const fs::path video = nv::test::clipPath("red-then-blue.mp4");
    auto first = run({"photos", "add", picture.string()});
    ASSERT_EQ(first.exitCode, 0) << first.errors;
    EXPECT_NE(first.output.find("added picture "), std::string::npos) << first.output;
    // The order of the three adds fixes the indices below: the picture is 0, the cloud-only video
    // 1 and the same video kept on the device 2.
    ASSERT_EQ(run({"photos", "add", video.string(), "--cloud-only"}).exitCode, 0);
    ASSERT_EQ(run({"photos", "add", video.string()}).exitCode, 0);

    const auto library = nv::device::readPhotoCatalogue();
    ASSERT_EQ(library.size(), 3u);
    EXPECT_EQ(library[0].kind, nv::device::PhotoKind::Image);
    EXPECT_EQ(library[0].path, "/var/mobile/Media/DCIM/100APPLE/IMG_0001.PNG");
    EXPECT_EQ(library[1].kind, nv::device::PhotoKind::Video);
    EXPECT_EQ(library[1].storage, nv::device::PhotoStorage::CloudOnly);
    // The numbering runs on across kinds and storage: the third item added gets 0003 although it
    // is the first video kept on the device.
    EXPECT_EQ(library[2].path, "/var/mobile/Media/DCIM/100APPLE/IMG_0003.MP4");
    EXPECT_EQ(library[2].storage, nv::device::PhotoStorage::OnDevice);
    // resolve turns the device path into the host path where the file really lies; equal sizes
    // then show that the video was copied whole.
    EXPECT_EQ(fs::file_size(nv::devicefs::resolve(library[2].path)), fs::file_size(video));
    // The video on the device has its poster, its first picture, from the moment it was
    // added: showing the library decodes no video.
    auto identity = nv::device::photoFileIdentity(library[2]);
    ASSERT_TRUE(identity.ok());
    auto posterBytes = nv::device::readPhotoPoster(library[2], *identity);
    ASSERT_TRUE(posterBytes);
    auto poster = UIImage::imageWithData(*posterBytes);
    ASSERT_TRUE(poster);
    EXPECT_EQ(poster->width(), 64);
    // Red sits in bits 16 to 23 and blue in the lowest 8, so a pure red 0xffff0000 gives 255 and
    // 0. The limits of 200 and 60 leave room for lossy compression.
    const std::uint32_t centre = poster->pixelAt(32, 32); // red, within JPEG's error
    EXPECT_GT((centre >> 16) & 0xff, 200u);
    EXPECT_LT(centre & 0xff, 60u);

    ASSERT_EQ(run({"contacts", "add", "John Appleseed", "+86 (138) 0013-8000"}).exitCode, 0);
    ASSERT_EQ(run({"contacts", "add", "张三", "10086"}).exitCode, 0);
    // Each contact is one line of four fields parted by tabs. "John Appleseed" is split at the
    // space into the first and third fields, while 张三 has no space and stays whole in the first.
    // The number is stored as it was typed, signs and spaces included.
    EXPECT_EQ(nv::device::readLines(CNContactStore::kStorePath),
              (std::vector<std::string>{"John\t\tAppleseed\t+86 (138) 0013-8000", "张三\t\t\t10086"}));
}

TEST_F(DeviceContent, BadInputIsOneLineWithStatusTwoAndChangesNothing)
{
    const fs::path text = outside() / "notes.txt";
    std::ofstream(text) << "not a picture";
    const fs::path empty = outside() / "empty";
    fs::create_directories(empty);
    // Two subfolders each hold a complete extension with the same file name. Both would land on
    // one path in the device's extension folder, so install has to refuse rather than pick one.
    const fs::path twice = outside() / "twice";
    for (const char* folder : {"a", "b"}) {
        fs::create_directories(twice / folder);
        fs::copy_file(TEST_EXTENSION_PATH, twice / folder / "libsame.so");
        writeList(twice / folder / "libsame.plist", filterFor({"SpringBoard"}));
    }
    const std::string video = nv::test::clipPath("one-second.mp4").string();
    // Taken once the inputs are ready and before any command runs, so whatever differs at the end
    // was done by a refused command.
    const auto before = snapshot();

    struct Case {
        std::vector<std::string> arguments;
        // A piece of the expected message, enough to show that the command was refused for the
        // reason meant and not for another.
        std::string named;
    };
    // The wrong subcommands, photos remove and contacts list, come with the right number of
    // arguments, so the word itself must be what is refused. The last two commands are well formed
    // and fail because they need a running device.
    const Case cases[] = {
        {{"install", (outside() / "absent").string()}, "absent is not a folder"},
        {{"install", empty.string()}, "holds no extension"},
        {{"install", twice.string()}, "two items named libsame"},
        {{"install", "a", "b"}, "device install [BUILD_DIR]"},
        {{"photos", "add", text.string()}, "neither a picture"},
        {{"photos", "add", "/no/such/file.png"}, "cannot read /no/such/file.png"},
        {{"photos", "add", video, "--everywhere"}, "device photos add FILE [--cloud-only]"},
        {{"photos", "remove", video}, "device photos add FILE [--cloud-only]"},
        {{"contacts", "add", "Jane", "call me"}, "call me is not a phone number"},
        {{"contacts", "add", "", "10086"}, "the name is empty"},
        {{"contacts", "list", "a", "b"}, "device contacts add NAME NUMBER"},
        {{"companion-video", video}, "not running"},
        {{"type", "hello"}, "not running"},
    };
    for (const auto& c : cases) {
        auto result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.named;
        EXPECT_NE(result.errors.find(c.named), std::string::npos) << c.named << " -> " << result.errors;
        // One newline in all: the message is a single line, with no usage text or second error
        // after it.
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    }
    // Compared once after all the cases, so a difference here does not say which command caused
    // it.
    EXPECT_EQ(snapshot(), before);
}

TEST_F(DeviceContent, HelpListsTheDevicesCommands)
{
    // Started without --root and not through run(), since help has to work without a device
    // folder.
    const auto help = nv::test::runProcess({NIVORACTL_PATH, "device", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The usage lines are looked for one by one, so their order and any other commands in the help
    // text do not matter.
    for (const char* usage :
         {"device boot [--clock real|virtual] [--profile iphone|ipad]", "device install [BUILD_DIR]", "device type TEXT",
          "device photos add FILE [--cloud-only]", "device contacts add NAME NUMBER", "device companion-video FILE",
          "device tap X Y", "device run FILE"})
        EXPECT_NE(help.output.find(usage), std::string::npos) << usage << "\n" << help.output;
}

} // namespace
