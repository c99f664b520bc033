#pragma once
// The names the shell extension adds to the shell: methods added to its classes and
// the system-wide notification names it posts and observes.

#include "platform/objc/TypedSelector.h"

#include <functional>
#include <memory>
#include <string_view>

class UIView;

namespace sel {
// Added to SpringBoard; the application object observes the notifications with them.
inline constinit objc::TypedSelector<void()> receivedDYSetHomeScreenWallpaper{"receivedDYSetHomeScreenWallpaper", "v@:"};
inline constinit objc::TypedSelector<void()> refreshLockScreen{"refreshLockScreen", "v@:"};
inline constinit objc::TypedSelector<void()> beginCalling{"beginCalling", "v@:"};
inline constinit objc::TypedSelector<void()> endCalling{"endCalling", "v@:"};
// Added to SBControlCenterController: the search of a view tree for the control
// center's host view, calling the block once per match.
inline constinit objc::TypedSelector<void(std::shared_ptr<UIView>, std::function<void(std::shared_ptr<UIView>)>)>
    getSub_success{"getSub:success:", "v@:@@?"};
} // namespace sel

namespace nivora::shell::notification {
inline constexpr std::string_view companionVideoSaved = "com.dexmoor.cleanfeed.wallpapervideo.prefschanged";
inline constexpr std::string_view refreshLockScreen = "noti_refreshLockScreen";
inline constexpr std::string_view beginCalling = "noti_beginCalling";
inline constexpr std::string_view endCalling = "noti_endCalling";
} // namespace nivora::shell::notification
