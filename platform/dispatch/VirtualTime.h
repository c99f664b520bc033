#pragma once
// Test driver for time: installs a virtual clock for its lifetime and runs the main
// run loop (call it on the main thread). runFor(0.25s) moves the clock from one
// timer to the next up to the end, running every timer, delay and posted block at
// its moment, background timers and background work included; nothing sleeps.

#include "platform/dispatch/Clock.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace nv::test {

class VirtualTime {
public:
    VirtualTime();
    ~VirtualTime();
    VirtualTime(const VirtualTime&) = delete;
    VirtualTime& operator=(const VirtualTime&) = delete;

    VirtualClock& clock() { return *m_clock; }
    TimePoint now() const { return m_clock->now(); }

    // Runs what is due now, without moving the clock, until nothing is left.
    void runPending();
    void runFor(Duration duration);
    void runUntil(TimePoint limit);
    // Moves time until `done` holds (true) or `limit` of virtual time passed (false).
    bool runUntil(const std::function<bool()>& done, Duration limit = std::chrono::seconds(60));
    // Waits for all background work (and the background timers due now) to finish.
    void drainBackgroundQueues();
    // For events from outside the process (another process's notification): runs the
    // main run loop, waiting in real time up to `realTimeout`, without moving the
    // virtual clock, until `done` holds.
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds realTimeout);

private:
    std::optional<TimePoint> nextWake() const;

    std::shared_ptr<VirtualClock> m_clock;
};

} // namespace nv::test
