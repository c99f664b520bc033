/*
 * Steps a virtual clock from one timer wake-up to the next on the main thread, settling all work
 * at each stop before time moves again. Settling alternates between the background queues and the
 * main run loop, because each can hand work to the other. The real-time wait is the exception: it
 * leaves the virtual clock alone and sleeps in the loop.
 */
#include "platform/dispatch/VirtualTime.h"

#include "platform/dispatch/BackgroundTimers.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/dispatch/WorkerPool.h"

#include <algorithm>
#include <stdexcept>

namespace nv::test {

VirtualTime::VirtualTime()
    : m_clock(std::make_shared<VirtualClock>())
{
    // Checked before the clock is installed, because a constructor that throws gets no destructor
    // call to put the old state back.
    if (!nv::isMainThread())
        throw std::logic_error("nv::test::VirtualTime drives the main run loop and must run on the main thread");
    setClock(m_clock);
}

VirtualTime::~VirtualTime()
{
    setClock(nullptr);
}

// A fired timer may queue work and finished work may add a timer, so both are checked again until
// neither has anything left.
void VirtualTime::drainBackgroundQueues()
{
    do {
        detail::waitForIdleWorkers();
    } while (detail::fireDueBackgroundTimers() || !detail::workersIdle());
}

void VirtualTime::runPending()
{
    NSRunLoop& loop = NSRunLoop::mainRunLoop();
    do {
        drainBackgroundQueues();
        loop.runOnce(NSRunLoop::Wait::No);
        while (loop.hasPendingWork())
            loop.runOnce(NSRunLoop::Wait::No);
        // Work the main loop just posted to background queues may post back.
    } while (!detail::workersIdle() || loop.hasPendingWork());
}

std::optional<TimePoint> VirtualTime::nextWake() const
{
    auto mainWake = NSRunLoop::mainRunLoop().nextTimerWake();
    auto backgroundWake = detail::nextBackgroundTimerWake();
    if (mainWake && backgroundWake)
        return std::min(*mainWake, *backgroundWake);
    return mainWake ? mainWake : backgroundWake;
}

void VirtualTime::runFor(Duration duration)
{
    runUntil(now() + duration);
}

void VirtualTime::runUntil(TimePoint limit)
{
    runPending();
    // The wake-up is read afresh after each stop, since the work run there may add or cancel
    // timers. A 0.1 s repeating timer without leeway, started just before runFor(0.25s), fires at
    // 0.1 and 0.2; the clock then goes on to 0.25.
    for (auto wake = nextWake(); wake && *wake <= limit; wake = nextWake()) {
        m_clock->advanceTo(*wake);
        runPending();
    }
    m_clock->advanceTo(limit);
    runPending();
}

bool VirtualTime::runUntil(const std::function<bool()>& done, Duration limit)
{
    const TimePoint end = now() + limit;
    runPending();
    while (!done()) {
        auto wake = nextWake();
        // A wake-up exactly at the end still counts as within the limit. Otherwise the clock goes
        // straight to the end and the condition gets one last check.
        if (!wake || *wake > end) {
            m_clock->advanceTo(end);
            runPending();
            return done();
        }
        m_clock->advanceTo(*wake);
        runPending();
    }
    return true;
}

bool VirtualTime::waitFor(const std::function<bool()>& done, std::chrono::milliseconds realTimeout)
{
    const auto end = std::chrono::steady_clock::now() + realTimeout;
    NSRunLoop& loop = NSRunLoop::mainRunLoop();
    runPending();
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        // Time passes between the check above and this reading, so the difference can be negative
        // and is held at zero.
        auto remaining = std::max<std::chrono::nanoseconds>(end - std::chrono::steady_clock::now(),
                                                            std::chrono::nanoseconds::zero());
        // Short slices, so that a condition changed by another thread is seen soon.
        loop.runOnceWaitingAtMost(std::min<std::chrono::nanoseconds>(remaining, std::chrono::milliseconds(10)));
        runPending();
    }
    return true;
}

} // namespace nv::test
