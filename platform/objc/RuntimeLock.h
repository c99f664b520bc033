#pragma once
// The runtime's one lock, taken at every public entry that registers classes or adds
// and replaces methods. Helpers that expect it held end their names in "Locked".

#include <mutex>

namespace objc::detail {

std::mutex& runtimeLock();

} // namespace objc::detail
