#pragma once
// The shell's methods that others hook or call, with their signatures. An extension
// hooking one of them includes this header, so hook and host agree on the types.

#include "platform/foundation/PropertyList.h"
#include "platform/graphics/UIImage.h"
#include "platform/objc/Object.h"
#include "platform/objc/TypedSelector.h"

#include <functional>
#include <memory>
#include <string>

class UIViewController;
class UIWindow;

namespace sel {
// SpringBoard (the application).
inline constinit objc::TypedSelector<bool()> isShowingHomescreen{"isShowingHomescreen", "B@:"};
inline constinit objc::TypedSelector<void()> _simulateLockButtonPress{"_simulateLockButtonPress", "v@:"};

// SBIconListView, SBDockView.
inline constinit objc::TypedSelector<void()> layoutIconsNow{"layoutIconsNow", "v@:"};
// Bit 2: icon labels hidden.
inline constinit objc::TypedSelector<unsigned long()> iconViewConfigurationOptions{"iconViewConfigurationOptions", "Q@:"};

// SBControlCenterController.
inline constinit objc::TypedSelector<void()> _willPresent{"_willPresent", "v@:"};
inline constinit objc::TypedSelector<void()> _willDismiss{"_willDismiss", "v@:"};
inline constinit objc::TypedSelector<std::shared_ptr<UIWindow>()> window{"window", "@@:"};

// SBScreenTimeTrackingController: the display turned on or off.
inline constinit objc::TypedSelector<void(bool, id)> _queue_setScreenOn_withContext{"_queue_setScreenOn:withContext:",
                                                                                    "v@:B@"};

// SBTelephonyManager: the call that became active, or nil when it ended.
inline constinit objc::TypedSelector<void(id)> setActiveCall{"setActiveCall:", "v@:@"};

// SBFWallpaperConfigurationManager; its configuration's setWallpaperImage:.
using WallpaperImage = std::shared_ptr<const UIImage>;
inline constinit objc::TypedSelector<void(WallpaperImage, WallpaperImage, id, id, id, long, id, long, bool)>
    setWallpaperImage_originalImage_thumbnailData_imageHashData_wallpaperOptions_forVariants_options_wallpaperMode_isMigrating{
        "setWallpaperImage:originalImage:thumbnailData:imageHashData:wallpaperOptions:forVariants:options:wallpaperMode:"
        "isMigrating:",
        "v@:@@@@@q@qB"};
inline constinit objc::TypedSelector<void(WallpaperImage)> setWallpaperImage{"setWallpaperImage:", "v@:@"};

// SBUIController: the battery-information dictionary.
inline constinit objc::TypedSelector<void(nv::plist::Dictionary)> updateBatteryState{"updateBatteryState:", "v@:@"};

// SBNotificationBannerDestination, and the request it is given.
inline constinit objc::TypedSelector<void(std::shared_ptr<UIViewController>, bool, id, std::function<void()>)>
    _presentNotificationViewController_modal_forRequest_completion{
        "_presentNotificationViewController:modal:forRequest:completion:", "v@:@B@@?"};
inline constinit objc::TypedSelector<void(bool, std::string, bool)> _dismissPresentedBannerAnimated_reason_forceIfSticky{
    "_dismissPresentedBannerAnimated:reason:forceIfSticky:", "v@:B@B"};
inline constinit objc::TypedSelector<id()> content{"content", "@@:"};
inline constinit objc::TypedSelector<std::string()> header{"header", "@@:"};
inline constinit objc::TypedSelector<std::string()> message{"message", "@@:"};
} // namespace sel
