// The extension loader on a device folder: which libraries a process loads, in what
// order, and what a library that does not load leaves behind.

#include "platform/device/ExtensionLoader.h"
#include "platform/ui/UIApplication.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/objc/Message.h"
#include "platform/objc/Runtime.h"
#include "tests/support/DeviceFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using nv::device::ProcessIdentity;

// The first field is compared with a filter's Bundles list, the second with its Executables list.
const ProcessIdentity kShell{"com.apple.springboard", "SpringBoard"};
const ProcessIdentity kSettings{"com.apple.Preferences", "Preferences"};

// Builds the content of a filter file: a dictionary whose Filter entry maps each key to an array
// of names. For example, filter({{"Bundles", {"a"}}}) gives Filter, then Bundles, then an array
// holding "a".
nv::plist::Value filter(std::initializer_list<std::pair<const char*, std::vector<std::string>>> lists)
{
    nv::plist::Dictionary filter;
    for (const auto& [key, names] : lists) {
        nv::plist::Array array(names.begin(), names.end());
        filter.set(key, array);
    }
    return nv::plist::Dictionary{{"Filter", filter}};
}

class ExtensionLoaderTest : public nv::test::DeviceRootTest {
protected:
    // An extension is a pair of files with the same base name, the library and its filter. The
    // library is copied through the real path below root(), while the filter is written through
    // its device path, which SetUp has mapped to the same folder.
    void install(const std::string& name, const fs::path& library, const nv::plist::Value& filterFile)
    {
        fs::create_directories(root() / "Library/Extensions");
        fs::copy_file(library, root() / "Library/Extensions" / (name + ".so"), fs::copy_options::overwrite_existing);
        ASSERT_TRUE(nv::plist::writeFile("/Library/Extensions/" + name + ".plist", filterFile).ok());
    }

};

TEST(ExtensionFilter, SelectsByBundleOrExecutableAndNothingElse)
{
    EXPECT_TRUE(nv::device::filterSelects(filter({{"Bundles", {"com.apple.springboard"}}}), kShell));
    EXPECT_TRUE(nv::device::filterSelects(filter({{"Executables", {"Other", "SpringBoard"}}}), kShell));
    EXPECT_FALSE(nv::device::filterSelects(filter({{"Bundles", {"com.apple.springboard"}}}), kSettings));
    // Only the capital S differs from the shell's identifier, so names are compared with case.
    EXPECT_FALSE(nv::device::filterSelects(filter({{"Bundles", {"com.apple.Springboard"}}}), kShell));
    // Malformed filters select nothing.
    EXPECT_FALSE(nv::device::filterSelects(nv::plist::Dictionary{}, kShell));
    // Here Filter is a string where a dictionary belongs, and in the next check Bundles is a
    // string where an array belongs. Both texts would match the shell, so it is the wrong type
    // alone that rules them out.
    EXPECT_FALSE(nv::device::filterSelects(nv::plist::Dictionary{{"Filter", "SpringBoard"}}, kShell));
    EXPECT_FALSE(nv::device::filterSelects(nv::plist::Dictionary{{"Filter", nv::plist::Dictionary{{"Bundles", "com.apple.springboard"}}}}, kShell));
    EXPECT_FALSE(nv::device::filterSelects(nv::plist::Value("com.apple.springboard"), kShell));
}

TEST_F(ExtensionLoaderTest, LoadsOnlyTheMatchingLibrariesInNameOrderAndLogsOneThatFails)
{
    // A shell class for the test extension to hook, as the shell host registers it.
    objc::Class* shell = objc::registerClass("SpringBoard", UIApplication::objcClass());
    ASSERT_NE(shell, nullptr);
    int hostLaunches = 0;
    // The host's method is added before the extensions are loaded, so it is already there for the
    // extension to hook.
    shell->addMethod(sel::applicationDidFinishLaunching, [&](objc::Object*, SEL, id) { ++hostLaunches; });

    // Its filter names another process, so it must appear in neither list of the report. Being
    // skipped is not a failure.
    install("zz-settings-only", TEST_EXTENSION_PATH, filter({{"Bundles", {"com.apple.Preferences"}}}));
    // Installed after "zz-settings-only" and before "a-broken", so the order of creation differs
    // from the order of names.
    install("b-shell", TEST_EXTENSION_PATH, filter({{"Executables", {"SpringBoard"}}}));
    // The filter written next selects the shell, so the loader does try this file and fails on its
    // content. It sorts before "b-shell", which shows that one failure does not stop the
    // extensions after it.
    std::ofstream(root() / "Library/Extensions/a-broken.so") << "not a shared library";
    ASSERT_TRUE(nv::plist::writeFile("/Library/Extensions/a-broken.plist", filter({{"Bundles", {"com.apple.springboard"}}})).ok());
    // A library without its filter is not an extension.
    fs::copy_file(TEST_EXTENSION_PATH, root() / "Library/Extensions/c-no-filter.so");

    auto report = nv::device::loadExtensions(kShell);
    EXPECT_EQ(report.loaded, std::vector<std::string>{"b-shell"});
    EXPECT_EQ(report.failed, std::vector<std::string>{"a-broken"});

    const std::string text = nv::test::systemLogText();
    EXPECT_NE(text.find("extensions: cannot load a-broken: "), std::string::npos) << text;
    EXPECT_NE(text.find("testextension: started in device_tests"), std::string::npos) << text;
    // The second search starts one character past the first match, so it finds only a further
    // start-up line. Three copies of the test extension are installed, and a second line would
    // mean that one of the two unselected copies had been loaded.
    EXPECT_EQ(text.find("testextension: started", text.find("testextension: started") + 1), std::string::npos)
        << "only one library of the test extension ran its start-up routine:\n" << text;

    // The hook it installed runs after the host's own launch method.
    auto application = objc::makeAs<UIApplication>(shell);
    objc::send(application, sel::applicationDidFinishLaunching, id(application));
    // A count of exactly one shows that the hook keeps the host's method running and does not call
    // it twice.
    EXPECT_EQ(hostLaunches, 1);
    EXPECT_NE(nv::test::systemLogText().find("testextension: launch hook ran after the host's launch"), std::string::npos);
}

TEST_F(ExtensionLoaderTest, ADeviceWithoutExtensionsLoadsNothing)
{
    // The fresh folder has no Library/Extensions directory at all, and that gives an empty report,
    // not a failure.
    auto report = nv::device::loadExtensions(kShell);
    EXPECT_TRUE(report.loaded.empty());
    EXPECT_TRUE(report.failed.empty());
}

} // namespace
