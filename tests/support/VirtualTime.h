#pragma once
// The tests' time: the process's virtual-time driver with the waits a test writes
// most. runFor(0.25s) moves the clock from one due time to the next up to the end,
// running every timer, delay and posted block at its moment; nothing sleeps.

#include "platform/dispatch/VirtualTimeDriver.h"

#include <chrono>
#include <functional>

namespace nv::test {

class VirtualTime : public VirtualTimeDriver {
public:
    using VirtualTimeDriver::clock;
    using VirtualTimeDriver::drainBackgroundQueues;

    TimePoint now() const { return clock().now(); }
    void runFor(Duration duration) { advanceTo(now() + duration); }
    // Moves time until `done` holds (true) or `limit` of virtual time passed (false).
    bool runUntil(const std::function<bool()>& done, Duration limit = std::chrono::seconds(60));
    // For events from outside the process (another process's notification): runs the
    // main run loop, waiting in real time up to `realTimeout`, without moving the
    // virtual clock, until `done` holds.
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds realTimeout);
};

} // namespace nv::test
