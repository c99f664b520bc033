// The shell's calls for each event of the device, in order, as an extension hooked
// into its methods sees them.

#include "tests/hosts/ShellHostFixture.h"

#include "hosts/springboard/ShellSelectors.h"
#include "platform/device/Battery.h"
#include "platform/device/control/DeviceEvents.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/UIApplication.h"

#include <functional>

namespace nv::test {
namespace {

namespace event = nv::device::control::event;
using nv::device::control::deliverDeviceEvent;

// Delivers device events to a running shell and compares the full list of recorded calls after
// each. The factory functions return actions that do nothing until called, the table in the second
// test pairs each action with its expected calls, and the loop runs them on one shell, so a row
// starts in the state the row before it left. These three lines are the lock screen's appearance,
// shared by the launch and by the locks from the unlocked state; a wake expects just the middle
// one.
constexpr const char* kLockAppears[] = {
    "CSFixedFooterViewController viewWillAppear:",
    "CSFixedFooterViewController viewDidLayoutSubviews",
    "CSFixedFooterViewController viewDidAppear:",
};

// The arguments are copied into the returned action, but the name is kept as a view, so it has to
// outlive the action; callers pass the event constants.
std::function<void()> deliver(std::string_view name, nv::device::control::EventArguments arguments = {})
{
    return [name, arguments] { ASSERT_TRUE(deliverDeviceEvent(name, arguments)); };
}

// The device sets its battery first, then tells the shell.
std::function<void()> battery(nv::device::BatteryStatus status)
{
    // The event carries no arguments: the status written before it is what the shell's line
    // reports, so writing 42 gives CurrentCapacity=42.
    return [status] {
        ASSERT_TRUE(nv::device::writeBatteryStatus(status));
        ASSERT_TRUE(deliverDeviceEvent(event::kBattery, {}));
    };
}

std::function<void()> wallpaperFile(const std::string& name)
{
    // The picture is made when the row runs, not when the table is built, and it must be on disk
    // before the event names its path. Its 30 by 20 pixels are what the expected 30x20 lines refer
    // to.
    return [name] {
        const auto path = ShellHost::root() / name;
        nv::render::Surface picture(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 30, 20));
        ASSERT_TRUE(nv::render::writePNG(picture.get(), path.string()));
        ASSERT_TRUE(deliverDeviceEvent(event::kWallpaper, {path.string()}));
    };
}

// The calls are compared in full and in order, repeats included. settleSeconds is how long the
// shell runs between the action and the comparison; the default leaves a banner up, and the row
// that waits for its dismissal sets a longer time.
struct Row {
    const char* event;
    std::function<void()> action;
    std::vector<std::string> calls;
    double settleSeconds = 0.01;
};

TEST_F(ShellHost, LaunchLaysTheScreensOutAfterTheLaunchMethodThenShowsTheLockScreen)
{
    // Adjacent literals join, so the three wallpaper pieces are one entry. The repeated icon list
    // lines are separate entries; losing or gaining one fails the test.
    const std::vector<std::string> expected = {
        "SpringBoard applicationDidFinishLaunching:",
        "SBHomeScreenViewController viewDidLayoutSubviews",
        "SBIconListPageControl initWithFrame:",
        "SBIconListView iconViewConfigurationOptions -> 0",
        "SBIconListView iconViewConfigurationOptions -> 0",
        "SBIconListView layoutIconsNow",
        "SBIconListView layoutIconsNow",
        "SBDockView layoutSubviews",
        "SBHomeScreenViewController viewDidLayoutSubviews",
        "SBFWallpaperConfigurationManager "
        "setWallpaperImage:originalImage:thumbnailData:imageHashData:wallpaperOptions:forVariants:options:wallpaperMode:"
        "isMigrating: 390x844 variants=3",
        "SBFWallpaperConfiguration setWallpaperImage: 390x844",
        "SBUIController updateBatteryState: CurrentCapacity=100",
        kLockAppears[0],
        kLockAppears[1],
        kLockAppears[2],
        "SpringBoard isShowingHomescreen -> NO",
    };
    EXPECT_EQ(launchCalls(), expected);
}

TEST_F(ShellHost, EveryEventCausesItsCallsInOrder)
{
    // Ends just before the size, so a row can append 30x20 or nil and the variant count.
    const std::string wallpaperMethod =
        "SBFWallpaperConfigurationManager "
        "setWallpaperImage:originalImage:thumbnailData:imageHashData:wallpaperOptions:forVariants:options:wallpaperMode:"
        "isMigrating: ";
    // Order matters. The shell is locked after launch, so the first row can unlock it; the app
    // opened while locked is still in front at the next unlock, which therefore reports NO where
    // the first unlock, from home, reported YES.
    const Row rows[] = {
        {"unlock from home", deliver(event::kUnlock),
         {"CSFixedFooterViewController viewWillDisappear:", "SpringBoard isShowingHomescreen -> YES"}},
        {"open an app", deliver(event::kApplicationOpened, {"com.tencent.xin"}), {"SpringBoard isShowingHomescreen -> NO"}},
        {"home", deliver(event::kHome), {"SpringBoard isShowingHomescreen -> YES"}},
        {"lock",
         deliver(event::kLock),
         {"(background) SBScreenTimeTrackingController _queue_setScreenOn:withContext: NO", kLockAppears[0], kLockAppears[1],
          kLockAppears[2], "SpringBoard isShowingHomescreen -> NO"}},
        {"lock while locked", deliver(event::kLock),
         {"(background) SBScreenTimeTrackingController _queue_setScreenOn:withContext: NO"}},
        {"wake", deliver(event::kWake),
         {"(background) SBScreenTimeTrackingController _queue_setScreenOn:withContext: YES", kLockAppears[1]}},
        {"open an app while locked", deliver(event::kApplicationOpened, {"com.tencent.xin"}),
         {"SpringBoard isShowingHomescreen -> NO"}},
        {"unlock to the app in front", deliver(event::kUnlock),
         {"CSFixedFooterViewController viewWillDisappear:", "SpringBoard isShowingHomescreen -> NO"}},
        {"home again", deliver(event::kHome), {"SpringBoard isShowingHomescreen -> YES"}},
        {"control center open", deliver(event::kControlCenter, {"open"}),
         {"SBControlCenterController _willPresent", "SpringBoard isShowingHomescreen -> YES"}},
        {"control center close", deliver(event::kControlCenter, {"close"}),
         {"SBControlCenterController _willDismiss", "SpringBoard isShowingHomescreen -> YES"}},
        {"call in", deliver(event::kCall, {"begin", "+86 138 0013 8000", "incoming"}),
         {"SBTelephonyManager setActiveCall: TUProxyCall +86 138 0013 8000", "SpringBoard isShowingHomescreen -> NO"}},
        {"call ends", deliver(event::kCall, {"end"}),
         {"SBTelephonyManager setActiveCall: nil", "SpringBoard isShowingHomescreen -> YES"}},
        {"call out over an app", [] {
             // Four events in one row. The app stays in front during and after the call, so the
             // end of the call reports NO here, where it reported YES over the home screen; YES
             // comes only with the final home event.
             ASSERT_TRUE(deliverDeviceEvent(event::kApplicationOpened, {"com.tencent.xin"}));
             ASSERT_TRUE(deliverDeviceEvent(event::kCall, {"begin", "10086", "outgoing"}));
             ASSERT_TRUE(deliverDeviceEvent(event::kCall, {"end"}));
             ASSERT_TRUE(deliverDeviceEvent(event::kHome, {}));
         },
         {"SpringBoard isShowingHomescreen -> NO", "SBTelephonyManager setActiveCall: TUProxyCall 10086",
          "SpringBoard isShowingHomescreen -> NO", "SBTelephonyManager setActiveCall: nil",
          "SpringBoard isShowingHomescreen -> NO", "SpringBoard isShowingHomescreen -> YES"}},
        {"charger wired", battery({UIDeviceBatteryStateCharging, 100, nv::device::cableAdapter()}),
         {"SBUIController updateBatteryState: CurrentCapacity=100 AdapterDetails={Current=2100 Description=\"pd charger\" "
          "IsWireless=NO Watts=20}"}},
        {"charger wireless", battery({UIDeviceBatteryStateCharging, 100, nv::device::wirelessAdapter()}),
         {"SBUIController updateBatteryState: CurrentCapacity=100 AdapterDetails={Current=1100 "
          "Description=\"baseline magnetic charger\" IsWireless=YES Watts=15}"}},
        {"unplugged", battery({UIDeviceBatteryStateUnplugged, 100, std::nullopt}),
         {"SBUIController updateBatteryState: CurrentCapacity=100"}},
        {"level", battery({UIDeviceBatteryStateUnplugged, 42, std::nullopt}),
         {"SBUIController updateBatteryState: CurrentCapacity=42"}},
        {"banner", deliver(event::kBanner, {"com.apple.shortcuts", "快捷指令", "自动化已运行"}),
         {"SBNotificationBannerDestination _presentNotificationViewController:modal:forRequest:completion: "
          "NCNotificationShortLookViewController modal=YES header=快捷指令"}},
        {"banner gone after a few seconds", [] {}, {"SBNotificationBannerDestination _dismissPresentedBannerAnimated:reason:forceIfSticky:"}, 5},
        {"wallpaper change", wallpaperFile("picture.png"),
         {wallpaperMethod + "30x20 variants=3", "SBFWallpaperConfiguration setWallpaperImage: 30x20"}},
        {"wallpaper none", deliver(event::kWallpaper, {""}),
         {wallpaperMethod + "nil variants=3", "SBFWallpaperConfiguration setWallpaperImage: nil"}},
        // Outside a device the shell locks by itself, as the device would have it.
        {"lock button pressed from code",
         [] { objc::send(UIApplication::sharedApplication(), sel::_simulateLockButtonPress); },
         {"(background) SBScreenTimeTrackingController _queue_setScreenOn:withContext: NO", kLockAppears[0], kLockAppears[1],
          kLockAppears[2], "SpringBoard isShowingHomescreen -> NO"}},
    };
    // Drops the launch calls, which would otherwise be counted against the first row.
    recorder().take();
    for (const Row& row : rows) {
        // Names the row in each failure, including those from the ASSERTs inside its action, which
        // leave the action but not the loop.
        SCOPED_TRACE(row.event);
        row.action();
        // Settling comes before take() so that calls made later than the event itself, such as the
        // timed banner dismissal, are in the list.
        settle(row.settleSeconds);
        EXPECT_EQ(recorder().take(), row.calls);
    }
}

} // namespace
} // namespace nv::test
