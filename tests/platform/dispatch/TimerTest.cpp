/*
 * Tests run loop timers and main-queue delays: keeping a period, catching up after a late turn,
 * stopping, and sharing wake-ups. Each test schedules timers, moves the virtual clock on, and
 * compares the recorded times with exact values, which is possible because time moves only when a
 * test moves it. A timer counts from the moment it joins a loop, so the order of adding and
 * running matters.
 */
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/NSTimer.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

using namespace std::chrono_literals;

namespace {

class Timers : public ::testing::Test {
protected:
    // Milliseconds since the test began, on the virtual clock.
    long long elapsedMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(time.now() - start).count();
    }

    nv::test::VirtualTime time;
    // Initialised after time, so the virtual clock is already the one being read.
    nv::TimePoint start = time.now();
};

TEST_F(Timers, TenMillisecondTickKeepsItsPeriod)
{
    std::vector<long long> fires;
    auto tick = NSTimer::scheduledTimer(0.01, true, [&](NSTimer*) { fires.push_back(elapsedMs()); });
    time.runFor(1s);
    // Firings at both ends count: 10 ms is the first and 1000 ms, the very end of the run, is the
    // hundredth.
    ASSERT_EQ(fires.size(), 100u);
    for (std::size_t i = 0; i < fires.size(); ++i)
        ASSERT_EQ(fires[i], 10 * static_cast<long long>(i + 1)) << i;
    tick->invalidate();
}

TEST_F(Timers, ALateTurnFiresOnceAndTheTickStaysOnItsGrid)
{
    std::vector<long long> fires;
    auto tick = NSTimer::scheduledTimer(0.01, true, [&](NSTimer*) { fires.push_back(elapsedMs()); });
    time.runFor(10ms);
    // Moves the clock without turning the loop, so 20, 30 and 40 pass unserved. The next turn, at
    // 45, fires once for all of them, and then the timer returns to its grid at 50 and 60.
    time.clock().advance(35ms); // the loop was busy elsewhere for 35 ms
    time.runUntilIdle();
    time.runFor(15ms);
    EXPECT_EQ(fires, (std::vector<long long>{10, 45, 50, 60}));
    tick->invalidate();
}

TEST_F(Timers, DelaysOnTheMainQueueRunAtTheirTimeInOrder)
{
    std::vector<std::pair<std::string, long long>> runs;
    // The inner lambda copies the pointer what, which stays valid because the arguments are string
    // literals.
    auto note = [&](const char* what) { return [&runs, this, what] { runs.emplace_back(what, elapsedMs()); }; };
    // Added first but due last. The two delays of 200 ms share a due time and run in the order
    // they were added.
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 3 * NSEC_PER_SEC), dispatch_get_main_queue(), note("3.0s"));
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 200 * NSEC_PER_MSEC), dispatch_get_main_queue(), note("0.2s"));
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 200 * NSEC_PER_MSEC), dispatch_get_main_queue(), note("0.2s again"));
    dispatch_async(dispatch_get_main_queue(), note("now"));

    time.runFor(199ms);
    EXPECT_EQ(runs, (std::vector<std::pair<std::string, long long>>{{"now", 0}}));
    time.runFor(3s);
    EXPECT_EQ(runs, (std::vector<std::pair<std::string, long long>>{
                        {"now", 0}, {"0.2s", 200}, {"0.2s again", 200}, {"3.0s", 3000}}));
}

TEST_F(Timers, InvalidatedTimersStopAndOneShotTimersLetGoAfterFiring)
{
    int repeats = 0;
    auto repeating = NSTimer::scheduledTimer(0.1, true, [&](NSTimer* self) {
        // Invalidating from inside its own callback is allowed and prevents the fourth firing.
        if (++repeats == 3)
            self->invalidate();
    });
    // Only a weak pointer is kept, so the loop is the sole owner and releases the timer after its
    // one firing.
    std::weak_ptr<NSTimer> once = NSTimer::scheduledTimer(0.05, false, [](NSTimer*) {});
    EXPECT_FALSE(once.expired()); // the run loop holds it
    time.runFor(1s);
    EXPECT_EQ(repeats, 3);
    EXPECT_FALSE(repeating->isValid());
    EXPECT_TRUE(once.expired());

    int fired = 0;
    auto cancelled = NSTimer::scheduledTimer(0.05, false, [&](NSTimer*) { ++fired; });
    cancelled->invalidate();
    time.runFor(1s);
    EXPECT_EQ(fired, 0);
}

TEST_F(Timers, ATimerAddedToALoopStartsCountingThere)
{
    std::vector<long long> fires;
    // Created without being scheduled, so the first 100 ms do not count. Joining the loop at 100
    // starts the 250 ms, giving 350. The second add neither restarts the count nor causes a second
    // firing.
    auto timer = NSTimer::timer(0.25, false, [&](NSTimer*) { fires.push_back(elapsedMs()); });
    time.runFor(100ms);
    NSRunLoop::mainRunLoop().addTimer(timer);
    NSRunLoop::mainRunLoop().addTimer(timer); // a second add changes nothing
    time.runFor(1s);
    EXPECT_EQ(fires, std::vector<long long>{350});
}

TEST_F(Timers, AZeroRepeatIntervalIsRaisedToTheFloorInsteadOfSpinning)
{
    int fires = 0;
    auto timer = NSTimer::scheduledTimer(0, true, [&](NSTimer*) { ++fires; });
    time.runFor(1ms);
    // Ten firings in 1 ms mean that the interval of 0 was raised to 0.1 ms. Without a floor the
    // next firing would always be due at once and the clock could never move on.
    EXPECT_EQ(fires, 10);
    timer->invalidate();
}

TEST_F(Timers, ToleranceLetsTimersShareAWakeUp)
{
    std::vector<std::pair<int, long long>> fires;
    auto loose = NSTimer::timer(0.1, false, [&](NSTimer*) { fires.emplace_back(1, elapsedMs()); });
    // Set before the timer is added. It may now fire between 100 and 150 ms, so it waits for the
    // strict timer at 120; the loose one, due earlier, still runs first.
    loose->setTolerance(0.05);
    NSRunLoop::mainRunLoop().addTimer(loose);
    auto strict = NSTimer::scheduledTimer(0.12, false, [&](NSTimer*) { fires.emplace_back(2, elapsedMs()); });
    time.runFor(1s);
    EXPECT_EQ(fires, (std::vector<std::pair<int, long long>>{{1, 120}, {2, 120}}));
}

} // namespace
