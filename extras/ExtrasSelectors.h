#pragma once
// The methods the extras add to the shell's classes, with their signatures.

#include "platform/objc/Object.h"
#include "platform/objc/TypedSelector.h"

namespace sel {
// SpringBoard: lock as the side button does; run the charging-animation decision.
inline constinit objc::TypedSelector<void()> receivedLockNoti{"receivedLockNoti", "v@:"};
inline constinit objc::TypedSelector<void()> receivedBatteryStateChangeNoti{"receivedBatteryStateChangeNoti", "v@:"};
// SBIconListView: the action of its double-tap recognizer, which it is given.
inline constinit objc::TypedSelector<void(id)> handleDoubleTap{"handleDoubleTap:", "v@:@"};
} // namespace sel

namespace nivora::extras {
// Posted in-process by a double tap on an icon page; the shell locks.
inline constexpr const char* kLockNotification = "ORLO_LOCK_NOTI";
// Posted system-wide after each battery update of the shell.
inline constexpr const char* kBatteryStateChangedNotification = "noti_batteryStateChanged";
} // namespace nivora::extras
