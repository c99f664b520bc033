/*
 * Builds the Settings host around a panel test and takes it down again. SetUp registers the host's
 * and the panel's classes and writes a one-item Root.plist into the bundle folder. After that
 * launch starts the host, openPanel pushes the controller onto its navigation stack, and the tap
 * and setting helpers work on the result. launch has to come before openPanel, and openPanel
 * before menu, which dereferences m_root.
 */
#include "tests/panel/PanelFixture.h"

#include "panel/PanelClasses.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/containers/UINavigationController.h"
#include "tests/hosts/HostLaunch.h"

namespace nv::test {

namespace {

constexpr const char* kBundleFolder = "/Library/PreferenceBundles/nivorapanel.bundle";

} // namespace

void PanelTest::SetUp()
{
    DeviceRootTest::SetUp();
    hosts::settings::registerClasses();
    nivora::panel::registerPanelClasses();
    using nv::plist::Array;
    using nv::plist::Dictionary;
    ASSERT_TRUE(nv::plist::writeFile(std::string(kBundleFolder) + "/Root.plist",
                                     Dictionary{{"items", Array{Dictionary{{"cell", "PSGroupCell"}}}}})
                    .ok());
}

void PanelTest::TearDown()
{
    // Pending work runs out while the panel, the host and the device folder still exist; m_root is
    // let go before the host is reset.
    time.drainBackgroundQueues();
    time.runFor(std::chrono::seconds(1));
    m_root = nullptr;
    hosts::settings::reset();
    DeviceRootTest::TearDown();
}

void PanelTest::launch(bool notesSeen)
{
    // Stored before the host starts, so the panel's first appearance already finds the version
    // marked.
    if (notesSeen)
        store(MRootListController::kVersion, "1");
    launchHost(hosts::settings::kApplicationClassName, time);
    nv::app::becomeActive();
}

std::shared_ptr<MRootListController> PanelTest::openPanel()
{
    m_root = UIViewController::create<MRootListController>();
    m_root->setBundlePath(kBundleFolder);
    m_root->setTitle("Nivora");
    navigation().pushViewController(m_root, true);
    settle();
    return m_root;
}

UINavigationController& PanelTest::navigation()
{
    return *hosts::settings::screen().navigation;
}

std::shared_ptr<UIViewController> PanelTest::presented()
{
    return navigation().presentedViewController();
}

WallpaperBundleMainView& PanelTest::menu()
{
    return *m_root->bundleMainView();
}

void PanelTest::tapText(std::string_view text)
{
    auto tapped = driver.tapText(text);
    ASSERT_TRUE(tapped.ok()) << text << ": " << tapped.error().message;
    settle();
}

std::string PanelTest::setting(std::string_view key)
{
    return MMLocalSettingManager::shared().getValueForKey(key);
}

void PanelTest::store(std::string_view key, std::string_view value)
{
    MMLocalSettingManager::shared().saveValue(std::string(value), std::string(key));
}

} // namespace nv::test
