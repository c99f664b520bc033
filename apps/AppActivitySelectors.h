#pragma once
// The methods the Settings-app and messaging-app extensions add to a controller of
// their host, so that it follows the application's became-active and
// will-resign-active notifications.

#include "platform/objc/TypedSelector.h"

namespace sel {
inline constinit objc::TypedSelector<void()> applicationBecomeActive{"applicationBecomeActive", "v@:"};
inline constinit objc::TypedSelector<void()> applicationResignActive{"applicationResignActive", "v@:"};
} // namespace sel
