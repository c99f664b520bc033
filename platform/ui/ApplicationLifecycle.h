#pragma once
// The application's activity, told to the process through the in-process
// notification center: going to the foreground posts "will enter foreground" (when
// it was in the background) and "did become active"; leaving it posts "will resign
// active" and "did enter background". The application object, if any, is the sender.

#include "platform/objc/NSObject.h"

#include <string>

inline const std::string UIApplicationDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
inline const std::string UIApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
inline const std::string UIApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline const std::string UIApplicationDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
inline const std::string UIApplicationWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";

enum class UIApplicationState : long { Active = 0, Inactive = 1, Background = 2 };

namespace nv::app {

// Inactive until the application first becomes active.
UIApplicationState applicationState();

// Posts "did finish launching".
void finishLaunching(const id& application = nullptr);
// To the foreground; nothing when already active.
void becomeActive(const id& application = nullptr);
// Still in front but not taking events (the control center or the lock screen over
// it): posts "will resign active"; nothing unless active.
void resignActive(const id& application = nullptr);
// To the background; nothing when already there.
void enterBackground(const id& application = nullptr);

} // namespace nv::app
