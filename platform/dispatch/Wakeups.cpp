/*
 * Keeps wake functions in a table under rising tokens: callers add one, drop it by its token, or
 * have the whole table called. One mutex guards it all.
 */
#include "platform/dispatch/Wakeups.h"

#include <map>
#include <mutex>

namespace nv::detail {
namespace {

struct Waiters {
    std::mutex mutex;
    WakeupToken next = 1;
    std::map<WakeupToken, std::function<void()>> wakes;
};

Waiters& waiters()
{
    static auto* w = new Waiters;
    return *w;
}

} // namespace

WakeupToken addTimeWaiter(std::function<void()> wake)
{
    Waiters& w = waiters();
    std::lock_guard lock(w.mutex);
    WakeupToken token = w.next++;
    w.wakes.emplace(token, std::move(wake));
    return token;
}

void removeTimeWaiter(WakeupToken token)
{
    Waiters& w = waiters();
    std::lock_guard lock(w.mutex);
    w.wakes.erase(token);
}

void wakeEverythingWaitingForTime()
{
    Waiters& w = waiters();
    std::lock_guard lock(w.mutex);
    // The mutex stays held during these calls, so a wake function must not add or remove waiters
    // itself.
    for (auto& [token, wake] : w.wakes)
        wake();
}

} // namespace nv::detail
