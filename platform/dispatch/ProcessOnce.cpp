/*
 * Keeps claimed keys in one mutex-guarded set; a key's first insertion wins, and claims are never
 * released.
 */
#include "platform/dispatch/ProcessOnce.h"

#include <mutex>
#include <set>
#include <string>

namespace nv {

bool claimOncePerProcess(std::string_view key)
{
    static std::mutex mutex;
    static std::set<std::string, std::less<>> claimed;
    std::lock_guard lock(mutex);
    return claimed.emplace(key).second;
}

} // namespace nv
