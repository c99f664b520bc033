#pragma once
// "setEditing:animated:", answered by tables, their cells and view controllers.

#include "platform/objc/TypedSelector.h"

namespace sel {
inline constinit objc::TypedSelector<void(bool, bool)> setEditing_animated{"setEditing:animated:"};
} // namespace sel
