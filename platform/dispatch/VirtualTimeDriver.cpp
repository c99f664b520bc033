/*
 * Moves a virtual clock through the moments when work falls due, and reports both the next such
 * moment and whether any work ran. The main run loop's work counter ties this together: it is
 * compared before and after a run, and background timers are added to it by hand.
 */
#include "platform/dispatch/VirtualTimeDriver.h"

#include "platform/dispatch/BackgroundTimers.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/dispatch/WorkerPool.h"

#include <algorithm>
#include <stdexcept>

namespace nv {

VirtualTimeDriver::VirtualTimeDriver()
    : m_clock(std::make_shared<VirtualClock>())
{
    if (!isMainThread())
        throw std::logic_error("nv::VirtualTimeDriver drives the main run loop and must run on the main thread");
    setClock(m_clock);
}

VirtualTimeDriver::~VirtualTimeDriver()
{
    setClock(nullptr);
}

void VirtualTimeDriver::advanceTo(TimePoint time)
{
    runUntilIdle();
    // Asked again after every stop, because the work just run can schedule something earlier than
    // what was next before.
    for (auto due = nextDueTime(); due && *due <= time; due = nextDueTime()) {
        m_clock->advanceTo(*due);
        runUntilIdle();
    }
    m_clock->advanceTo(time);
    runUntilIdle();
}

bool VirtualTimeDriver::runUntilIdle()
{
    NSRunLoop& loop = NSRunLoop::mainRunLoop();
    const std::uint64_t before = loop.workDone();
    // At least one turn runs even with nothing pending, so observers and ready descriptors get
    // their chance too.
    do {
        do {
            loop.runOnce(NSRunLoop::Wait::No);
        } while (loop.hasPendingWork());
        // Background work may post back to the main queue: that is another round.
        drainBackgroundQueues();
    } while (loop.hasPendingWork());
    return loop.workDone() != before;
}

std::optional<TimePoint> VirtualTimeDriver::nextDueTime() const
{
    const TimePoint now = m_clock->now();
    const NSRunLoop& loop = NSRunLoop::mainRunLoop();
    if (loop.hasPendingWork() || !detail::workersIdle())
        return now;
    auto due = loop.nextTimerWake();
    if (auto background = detail::nextBackgroundTimerWake(); background && (!due || *background < *due))
        due = background;
    // An overdue wake-up is reported as the present: due at 5 with the clock at 8 gives 8.
    if (due)
        return std::max(*due, now);
    return std::nullopt;
}

void VirtualTimeDriver::drainBackgroundQueues()
{
    for (;;) {
        detail::waitForIdleWorkers();
        const bool fired = detail::fireDueBackgroundTimers();
        // Without this, runUntilIdle would return false when only background timers had fired.
        if (fired)
            NSRunLoop::mainRunLoop().noteWork(); // background work happened at this moment
        // Both must hold, as workers can become busy again after the wait above.
        if (!fired && detail::workersIdle())
            break;
    }
}

} // namespace nv
