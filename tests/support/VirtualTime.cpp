/*
 * Both waits run the work already due before first testing the condition. One then steps the
 * virtual clock from due time to due time, the other turns the main run loop in real time.
 */
#include "tests/support/VirtualTime.h"

#include "platform/dispatch/NSRunLoop.h"

#include <algorithm>

namespace nv::test {

bool VirtualTime::runUntil(const std::function<bool()>& done, Duration limit)
{
    const TimePoint end = now() + limit;
    runUntilIdle();
    while (!done()) {
        const auto due = nextDueTime();
        // With a 60 s limit and the next timer at 75 s, the clock stops at 60 s and the condition
        // gets a last look.
        if (!due || *due > end) {
            advanceTo(end);
            return done();
        }
        advanceTo(*due);
    }
    return true;
}

bool VirtualTime::waitFor(const std::function<bool()>& done, std::chrono::milliseconds realTimeout)
{
    const auto end = std::chrono::steady_clock::now() + realTimeout;
    NSRunLoop& loop = NSRunLoop::mainRunLoop();
    runUntilIdle();
    while (!done()) {
        const auto remaining = end - std::chrono::steady_clock::now();
        if (remaining <= std::chrono::nanoseconds::zero())
            return false;
        // Short slices, so that a condition changed by another thread is seen soon.
        loop.runOnceWaitingAtMost(std::min<std::chrono::nanoseconds>(remaining, std::chrono::milliseconds(10)));
        runUntilIdle();
    }
    return true;
}

} // namespace nv::test
