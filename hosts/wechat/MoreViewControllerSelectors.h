#pragma once
// The "我" page's method that extensions hook: it refreshes the page.

#include "platform/objc/TypedSelector.h"

namespace sel {
inline constinit objc::TypedSelector<void()> reloadMoreView{"reloadMoreView"};
} // namespace sel
