/*
 * Keeps an unsorted list of shared timer records and answers when to wake and what to fire.
 * Ordering is worked out only for the records taken as due, and a repeating record stays listed
 * while it is also handed out.
 */
#include "platform/dispatch/TimerList.h"

#include <algorithm>

namespace nv {
namespace {

// Atomic because lists under different locks share this counter.
std::atomic<std::uint64_t> g_nextOrder{1};

// Needs deadline <= now and a positive interval. With deadline 10, interval 4 and now 18, two
// periods are missed and the result is 22, strictly after now.
TimePoint nextGridPoint(TimePoint deadline, Duration interval, TimePoint now)
{
    auto missed = (now - deadline) / interval; // whole periods already gone by
    return deadline + interval * (missed + 1);
}

} // namespace

void TimerList::add(std::shared_ptr<TimerRecord> timer)
{
    timer->order = g_nextOrder.fetch_add(1, std::memory_order_relaxed);
    m_timers.push_back(std::move(timer));
}

void TimerList::remove(const TimerRecord* timer)
{
    auto it = std::find_if(m_timers.begin(), m_timers.end(), [timer](const auto& t) { return t.get() == timer; });
    if (it != m_timers.end())
        m_timers.erase(it);
}

// Deadline 10 with leeway 5 and deadline 12 with none give 12, when both are due.
std::optional<TimePoint> TimerList::nextWake() const
{
    std::optional<TimePoint> wake;
    for (const auto& timer : m_timers) {
        TimePoint latest = timer->deadline + timer->leeway;
        if (!wake || latest < *wake)
            wake = latest;
    }
    return wake;
}

bool TimerList::hasDue(TimePoint now) const
{
    return std::any_of(m_timers.begin(), m_timers.end(), [now](const auto& t) { return t->deadline <= now; });
}

void TimerList::takeDue(TimePoint now, std::vector<std::shared_ptr<TimerRecord>>& due)
{
    const std::size_t first = due.size();
    for (const auto& timer : m_timers) {
        if (timer->deadline <= now)
            due.push_back(timer);
    }
    if (due.size() == first)
        return;
    // Must come before the deadlines move below, since it orders by the moments that fell due.
    std::sort(due.begin() + first, due.end(), [](const auto& a, const auto& b) {
        return a->deadline != b->deadline ? a->deadline < b->deadline : a->order < b->order;
    });
    std::erase_if(m_timers, [now](const auto& t) { return t->deadline <= now && t->interval == Duration::zero(); });
    for (auto it = due.begin() + first; it != due.end(); ++it) {
        if ((*it)->interval > Duration::zero())
            (*it)->deadline = nextGridPoint((*it)->deadline, (*it)->interval, now);
    }
}

} // namespace nv
