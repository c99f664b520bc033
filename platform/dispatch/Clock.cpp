#include "platform/dispatch/Clock.h"

#include "platform/dispatch/Wakeups.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace nv {
namespace {

struct ClockSlot {
    std::atomic<Clock*> current;
    std::mutex mutex;
    std::vector<std::shared_ptr<Clock>> installed; // every clock ever installed
};

ClockSlot& slot()
{
    static auto* s = [] {
        auto* created = new ClockSlot;
        created->installed.push_back(std::make_shared<RealClock>());
        created->current.store(created->installed.back().get());
        return created;
    }();
    return *s;
}

} // namespace

WaitBudget RealClock::waitBudget(TimePoint deadline) const
{
    return std::max(std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - now()),
                    std::chrono::nanoseconds::zero());
}

VirtualClock::VirtualClock()
    : m_now(nv::now())
{
}

void VirtualClock::advance(Duration by)
{
    advanceTo(now() + by);
}

void VirtualClock::advanceTo(TimePoint t)
{
    // Sequentially consistent, as the sleeping run loops' check of the time is: a loop
    // either sees the new time before it sleeps or is woken below.
    TimePoint current = m_now.load();
    while (t > current && !m_now.compare_exchange_weak(current, t)) {
    }
    detail::wakeEverythingWaitingForTime();
}

void setClock(std::shared_ptr<Clock> clock)
{
    ClockSlot& s = slot();
    {
        std::lock_guard lock(s.mutex);
        if (!clock)
            clock = std::make_shared<RealClock>();
        s.installed.push_back(clock);
        s.current.store(clock.get(), std::memory_order_release);
    }
    detail::wakeEverythingWaitingForTime();
}

Clock& clock()
{
    return *slot().current.load(std::memory_order_acquire);
}

} // namespace nv
