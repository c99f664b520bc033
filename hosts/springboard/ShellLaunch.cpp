// The shell's classes, and its screens made at launch in the order the phone's
// shell makes them.

#include "hosts/common/TUProxyCall.h"
#include "hosts/springboard/Banners.h"
#include "hosts/springboard/ControlCenter.h"
#include "hosts/springboard/HomeScreen.h"
#include "hosts/springboard/LockScreen.h"
#include "hosts/springboard/ScreenState.h"
#include "hosts/springboard/Shell.h"
#include "hosts/springboard/ShellServices.h"
#include "hosts/springboard/Wallpaper.h"
#include "platform/device/Battery.h"

namespace nv::shell {

// The returned classes are ignored; the calls matter because they bring each class into the
// runtime, where a lookup by name or a hook can find it.
void registerShellClasses()
{
    registerApplicationClass();
    registerHomeScreenClasses();
    registerLockScreenClasses();
    SBFWallpaperConfiguration::objcClass();
    SBFWallpaperConfigurationManager::objcClass();
    CCUIScrollView::objcClass();
    SBControlCenterController::objcClass();
    SBScreenTimeTrackingController::objcClass();
    SBTelephonyManager::objcClass();
    SBUIController::objcClass();
    NCNotificationContent::objcClass();
    NCNotificationRequest::objcClass();
    NCNotificationShortLookViewController::objcClass();
    SBNotificationBannerDestination::objcClass();
    TUHandle::objcClass();
    TUProxyCall::objcClass();
}

// The managers come first because buildLockScreen attaches its image view to the wallpaper
// manager.
void buildScreens()
{
    Shell& s = shell();
    s.wallpaperManager = objc::make<SBFWallpaperConfigurationManager>();
    s.screenTime = objc::make<SBScreenTimeTrackingController>();
    s.telephony = objc::make<SBTelephonyManager>();
    s.interface = objc::make<SBUIController>();
    s.bannerDestination = objc::make<SBNotificationBannerDestination>();
    s.controlCenter = objc::make<SBControlCenterController>();

    buildHomeScreen();
    buildLockScreen();
    // Set after both screens are built, when the lock screen's image view is already attached.
    setWallpaper(s.wallpaperManager, defaultWallpaper());
    // Sent after buildLockScreen because battery text for the lock screen is dropped while its
    // label does not exist.
    objc::send(s.interface, sel::updateBatteryState, nv::device::batteryInformation(nv::device::readBatteryStatus()));
    // The device boots locked, with the screen on.
    showLockScreen();
    // The locked flag starts out true and showLockScreen does not set it, so this question is
    // asked with the device locked.
    askShowingHomescreen();
}

} // namespace nv::shell
