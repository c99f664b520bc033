// The Shortcuts banner filter on the shell's banner destination.

#include "tests/extras/ExtrasShellFixture.h"

#include "hosts/springboard/Banners.h"
#include "hosts/springboard/Shell.h"
#include "platform/objc/Message.h"

#include <string>
#include <utility>
#include <vector>

namespace nv::test {
namespace {

using BannerFilter = ExtrasShell;

SBNotificationBannerDestination& destination()
{
    return static_cast<SBNotificationBannerDestination&>(*nv::shell::shell().bannerDestination);
}

bool bannerVisible()
{
    const auto& window = destination().window();
    return !window->isHidden() && !window->subviews().front()->isHidden(); // the window holds the banner's one view
}

// Posts a banner as the shell does (asking for a modal presentation) and reports
// whether it shows, at once and 0.02 s later: "never" is false twice, "shown" true twice.
std::pair<bool, bool> postAndShown(const std::string& bundle, const std::string& header)
{
    destination().post(objc::make<NCNotificationRequest>(bundle, objc::make<NCNotificationContent>(header, "自动化已运行")));
    const bool atOnce = bannerVisible();
    ExtrasShell::settle(0.02);
    return {atOnce, bannerVisible()};
}

TEST_F(BannerFilter, ShortcutsBannersAreHiddenAndDismissedOnlyWithTheSwitchOn)
{
    struct Case {
        bool on;
        std::string header;
        bool shown;
    };
    const std::vector<Case> cases = {
        {false, "快捷指令", true},
        {true, "快捷指令", false},
        {true, "Shortcuts", false},
        {true, "信息", true},
        {true, "快捷指令 ", true}, // only the exact names
    };
    for (const Case& c : cases) {
        setSwitch(MMSettingKey::closeShortcutsBanner, c.on);
        EXPECT_EQ(postAndShown("com.apple.shortcuts", c.header), std::pair(c.shown, c.shown)) << c.header << " switch " << c.on;
        std::vector<std::string> expected = {"SBNotificationBannerDestination "
                                             "_presentNotificationViewController:modal:forRequest:completion: modal=NO header="
                                             + c.header};
        if (!c.shown)
            expected.push_back("SBNotificationBannerDestination _dismissPresentedBannerAnimated:reason:forceIfSticky: YES \"\" YES");
        EXPECT_EQ(recorder().take(), expected) << "non-modal always; dismissed by force when suppressed";
        settle(6); // the shell takes a shown banner away by itself
        recorder().take();
    }
}

TEST_F(BannerFilter, ABannerOfAnotherAppAfterASuppressedOneIsVisible)
{
    setSwitch(MMSettingKey::closeShortcutsBanner, true);
    EXPECT_EQ(postAndShown("com.apple.shortcuts", "快捷指令"), std::pair(false, false));
    EXPECT_EQ(postAndShown("com.apple.MobileSMS", "信息"), std::pair(true, true)) << "the reused banner view is shown again";
    settle(6);
}

} // namespace
} // namespace nv::test
