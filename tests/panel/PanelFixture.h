#pragma once
// The Settings app launched in the test process on the virtual clock, in a fresh
// device folder, with the panel's classes; the panel opened as the app opens it.

#include "hosts/preferences/PreferencesApplication.h"
#include "model/MMLocalSettingManager.h"
#include "panel/MRootListController.h"
#include "platform/ui/TouchDriver.h"
#include "tests/support/DeviceFolder.h"
#include "tests/support/VirtualTime.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace nv::test {

class PanelTest : public DeviceRootTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Launches the Settings app (the release notes of this version marked as seen
    // unless `notesSeen` is false).
    void launch(bool notesSeen = true);
    // Opens the panel from the Settings app's root and lets its menu build.
    std::shared_ptr<MRootListController> openPanel();
    UINavigationController& navigation();
    std::shared_ptr<UIViewController> presented();
    WallpaperBundleMainView& menu();

    // A person's tap on the text shown, then a second for what it sets off.
    void tapText(std::string_view text);
    void settle(std::chrono::milliseconds d = std::chrono::seconds(1)) { time.runFor(d); }

    static std::string setting(std::string_view key);
    static void store(std::string_view key, std::string_view value);

    VirtualTime time;
    ui::TouchDriver driver{[this](Duration d) { time.runFor(d); }};
    std::shared_ptr<MRootListController> m_root;
};

} // namespace nv::test
