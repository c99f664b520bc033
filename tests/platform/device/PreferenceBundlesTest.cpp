// Preference entries and bundles of the Settings app, loaded on demand.

#include "platform/device/PreferenceBundles.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/objc/Runtime.h"
#include "tests/support/DeviceFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using nv::plist::Dictionary;

class PreferenceBundlesTest : public nv::test::DeviceRootTest {
protected:
    // A failed ASSERT in this helper or the next returns from the helper alone, so the calling
    // test carries on and fails again at its own expectations.
    void entry(const std::string& name, const Dictionary& fields)
    {
        ASSERT_TRUE(nv::plist::writeFile("/Library/PreferenceEntries/" + name + ".plist", fields).ok());
    }
    void bundle(const std::string& name, const Dictionary& info, bool withLibrary = true)
    {
        // std::filesystem needs the host path under root(), whereas the property list below is
        // addressed by its device path, starting at /Library; both must end up in the same bundle
        // folder.
        const fs::path folder = root() / "Library/PreferenceBundles" / (name + ".bundle");
        fs::create_directories(folder);
        // Leaving the library out gives a bundle whose Info.plist names an executable that is not
        // there.
        if (withLibrary)
            fs::copy_file(TEST_PREFERENCE_BUNDLE_PATH, folder / "TestPanel");
        ASSERT_TRUE(nv::plist::writeFile("/Library/PreferenceBundles/" + name + ".bundle/Info.plist", info).ok());
    }
};

TEST_F(PreferenceBundlesTest, ListsEntriesInNameOrderAndLeavesOutIncompleteOnes)
{
    // Written before "a" so that the expected order can come only from sorting by name, not from
    // the order of writing.
    entry("b", Dictionary{{"label", "Nivora"}, {"bundle", "nivorapanel"}, {"icon", "icon.png"}});
    // The ".bundle" ending is dropped on reading, so "other.bundle" and a bare "nivorapanel" name
    // bundles in the same form. The missing icon is allowed and stays empty.
    entry("a", Dictionary{{"label", "Other"}, {"bundle", "other.bundle"}});
    // Without a bundle there is nothing to open, so this entry is left out and two of the three
    // remain.
    entry("c", Dictionary{{"label", "No bundle"}});
    auto entries = nv::device::preferenceEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "a");
    EXPECT_EQ(entries[0].bundle, "other");
    EXPECT_FALSE(entries[0].icon);
    EXPECT_EQ(entries[1].label, "Nivora");
    EXPECT_EQ(entries[1].bundle, "nivorapanel");
    EXPECT_EQ(entries[1].icon, "icon.png");
}

TEST_F(PreferenceBundlesTest, LoadsTheLibraryOnDemandAndFindsItsPrincipalClass)
{
    // The class must be unknown before the call, or finding it afterwards would not show that the
    // call loaded the library.
    EXPECT_EQ(objc_getClass("NVTestPreferenceController"), nullptr);
    bundle("testpanel", Dictionary{{"NSPrincipalClass", "NVTestPreferenceController"}, {"CFBundleExecutable", "TestPanel"}});
    auto cls = nv::device::loadPreferenceBundle("testpanel");
    ASSERT_TRUE(cls.ok()) << cls.error().message;
    EXPECT_EQ(*cls, objc_getClass("NVTestPreferenceController"));
    EXPECT_STREQ(class_getName(*cls), "NVTestPreferenceController");
}

TEST_F(PreferenceBundlesTest, ErrorsNameTheBundleAndWhatIsWrong)
{
    // Each bundle breaks at a different stage: here the library is present but lacks the named
    // class, next the library file is absent, and last the Info.plist itself is incomplete.
    bundle("noclass", Dictionary{{"NSPrincipalClass", "NoSuchController"}, {"CFBundleExecutable", "TestPanel"}});
    bundle("nolibrary", Dictionary{{"NSPrincipalClass", "X"}, {"CFBundleExecutable", "TestPanel"}}, false);
    bundle("noexecutable", Dictionary{{"NSPrincipalClass", "X"}});
    const std::pair<const char*, const char*> cases[] = {
        {"missing", "preference bundle missing: "},
        {"noclass", "its library defines no class NoSuchController"},
        {"nolibrary", "cannot load TestPanel"},
        {"noexecutable", "names no CFBundleExecutable or NSPrincipalClass"},
    };
    for (const auto& [name, expected] : cases) {
        auto cls = nv::device::loadPreferenceBundle(name);
        ASSERT_FALSE(cls.ok()) << name;
        // Only a fragment is compared, since the rest of the message may hold details such as a
        // path.
        EXPECT_NE(cls.error().message.find(expected), std::string::npos) << cls.error().message;
    }
}

} // namespace
