#pragma once
// The methods of a call object that extensions hook or call: `handle` gives the other
// side's handle, whose `value` is the number as text.

#include "platform/objc/TypedSelector.h"

#include <memory>
#include <string>

class TUHandle;

namespace sel {
inline constinit objc::TypedSelector<std::shared_ptr<TUHandle>()> handle{"handle", "@@:"};
inline constinit objc::TypedSelector<std::string()> value{"value", "@@:"};
} // namespace sel
