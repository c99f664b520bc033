#pragma once
// Drives the process's time from outside the code that waits on it. For its lifetime
// it installs a virtual clock that starts at the current time; time then moves only
// through the driver, nothing sleeps, and every timer, delay and posted block runs at
// its own moment, on background queues as on the main run loop.
//
// Three operations are all a supervisor needs to keep several processes in step, one
// driver in each: ask every process for its next due time, advance them all to the
// earliest, and let each run until idle, again while one's work (a message to another)
// gives another new work.
//
// Main thread only: the driver turns the main run loop, also from inside one of the
// loop's own callbacks (a control command that asks to advance).

#include "platform/dispatch/Clock.h"

#include <memory>
#include <optional>

namespace nv {

class VirtualTimeDriver {
public:
    VirtualTimeDriver();
    ~VirtualTimeDriver(); // the real clock comes back
    VirtualTimeDriver(const VirtualTimeDriver&) = delete;
    VirtualTimeDriver& operator=(const VirtualTimeDriver&) = delete;

    // Moves the clock forward to `time`, stopping at each moment on the way where work
    // falls due and running until idle there, then runs until idle at `time`. A time
    // that has already come moves nothing.
    void advanceTo(TimePoint time);
    // Rounds of "run what is due on the main run loop, then drain the background
    // queues" until a round leaves the main run loop nothing new. The clock stays.
    // True when anything ran: a supervisor keeping several processes in step goes on
    // with another round while one of them had work.
    bool runUntilIdle();
    // When this process next has work due: the main run loop's timers (delayed work
    // on the main queue included) and the background timers (delayed background
    // work); now while work waits or runs; nothing when nothing waits for time.
    std::optional<TimePoint> nextDueTime() const;

protected:
    // For drivers built on this one (the tests' helper).
    VirtualClock& clock() const { return *m_clock; }
    // Waits until no background work is queued or running and no background timer is
    // due now, without turning the main run loop.
    void drainBackgroundQueues();

private:
    std::shared_ptr<VirtualClock> m_clock;
};

} // namespace nv
