#pragma once
// Timers waiting on one run loop or on the background timer thread. A timer fires
// at its deadline, or up to `leeway` later when that lets it share a wake-up with
// another timer. A repeating timer keeps to its grid: after a late turn it fires
// once and its next deadline is the first grid point after now, so it neither
// drifts nor bursts.
//
// The list is not locked; its owner holds its own lock around every call.

#include "platform/dispatch/Clock.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nv {

struct TimerRecord {
    TimerRecord(TimePoint deadline, Duration interval, Duration leeway, std::function<void()> action)
        : deadline(deadline), interval(interval), leeway(leeway), action(std::move(action))
    {
    }

    TimePoint deadline;
    Duration interval; // zero: fires once
    Duration leeway;
    std::function<void()> action;
    std::uint64_t order = 0;         // ties between equal deadlines go by scheduling order
    std::atomic<bool> cancelled{false};
};

class TimerList {
public:
    void add(std::shared_ptr<TimerRecord> timer);
    void remove(const TimerRecord* timer);

    // The latest moment the owner may sleep until: the earliest deadline + leeway.
    std::optional<TimePoint> nextWake() const;
    bool hasDue(TimePoint now) const;
    bool empty() const { return m_timers.empty(); }

    // Moves the timers due at `now` into `due` in firing order, removes the one-shot
    // ones and moves the repeating ones to their next grid point.
    void takeDue(TimePoint now, std::vector<std::shared_ptr<TimerRecord>>& due);

private:
    std::vector<std::shared_ptr<TimerRecord>> m_timers;
};

} // namespace nv
