#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/dispatch/NSTimer.h"
#include "platform/dispatch/VirtualTimeDriver.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

void afterOn(const dispatch_queue_t& queue, std::chrono::nanoseconds delay, dispatch_block_t block)
{
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, delay.count()), queue, std::move(block));
}

dispatch_queue_t background()
{
    return dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0);
}

// The driver as a supervisor uses it, with a log of what ran when (milliseconds of
// virtual time since the test began), written from any thread.
class Driver : public ::testing::Test {
protected:
    long long elapsedMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(nv::now() - start).count();
    }
    std::optional<long long> msFromStart(std::optional<nv::TimePoint> time) const
    {
        if (!time)
            return std::nullopt;
        return std::chrono::duration_cast<std::chrono::milliseconds>(*time - start).count();
    }
    dispatch_block_t note(std::string what)
    {
        return [this, what] {
            std::lock_guard lock(mutex);
            log.push_back(what + " at " + std::to_string(elapsedMs()));
        };
    }
    std::vector<std::string> taken()
    {
        std::lock_guard lock(mutex);
        return std::exchange(log, {});
    }

    nv::VirtualTimeDriver driver;
    nv::TimePoint start = nv::now();
    std::mutex mutex;
    std::vector<std::string> log;
};

TEST_F(Driver, TheNextDueTimeIsTheEarliestTimerOfTheMainLoopOrTheBackgroundAndNowWhileWorkWaits)
{
    EXPECT_EQ(driver.nextDueTime(), std::nullopt) << "nothing waits for time";

    auto tick = NSTimer::scheduledTimer(0.5, true, [](NSTimer*) {});
    EXPECT_EQ(msFromStart(driver.nextDueTime()), 500);
    afterOn(dispatch_get_main_queue(), 300ms, [] {});
    EXPECT_EQ(msFromStart(driver.nextDueTime()), 300);
    afterOn(background(), 200ms, [] {});
    EXPECT_EQ(msFromStart(driver.nextDueTime()), 200);

    dispatch_async(dispatch_get_main_queue(), [] {});
    EXPECT_EQ(driver.nextDueTime(), nv::now()) << "posted work is due at once";
    driver.runUntilIdle();
    EXPECT_EQ(msFromStart(driver.nextDueTime()), 200);

    driver.advanceTo(start + 300ms);
    EXPECT_EQ(msFromStart(driver.nextDueTime()), 500) << "the delays ran; the repeating timer is left";
    tick->invalidate();
    EXPECT_EQ(driver.nextDueTime(), std::nullopt);
}

TEST_F(Driver, RunningUntilIdleFollowsWorkBetweenTheMainQueueAndTheBackgroundWithoutMovingTheClock)
{
    // main -> background -> main -> a background delay due now -> main
    dispatch_async(dispatch_get_main_queue(), [this] {
        note("main")();
        dispatch_async(background(), [this] {
            note("background")();
            dispatch_async(dispatch_get_main_queue(), [this] {
                note("main again")();
                afterOn(background(), 0ns, [this] {
                    note("background delay")();
                    dispatch_async(dispatch_get_main_queue(), note("main last"));
                });
            });
        });
    });
    afterOn(dispatch_get_main_queue(), 1ms, note("not yet due"));

    driver.runUntilIdle();
    EXPECT_EQ(taken(), (std::vector<std::string>{"main at 0", "background at 0", "main again at 0",
                                                 "background delay at 0", "main last at 0"}));
    EXPECT_EQ(nv::now(), start);
    EXPECT_EQ(msFromStart(driver.nextDueTime()), 1);
    driver.advanceTo(start + 1ms);
    EXPECT_EQ(taken(), std::vector<std::string>{"not yet due at 1"});
}

// A supervisor keeps every process running rounds at one moment while any of them
// ran something: posted work, a descriptor that became ready, a background delay.
TEST_F(Driver, RunningUntilIdleSaysWhetherAnythingRan)
{
    EXPECT_FALSE(driver.runUntilIdle()) << "nothing to do";

    dispatch_async(dispatch_get_main_queue(), [] {});
    EXPECT_TRUE(driver.runUntilIdle());
    EXPECT_FALSE(driver.runUntilIdle()) << "the work ran in the round before";

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    int reads = 0;
    auto source = NSRunLoop::mainRunLoop().addFileDescriptor(
        fds[0], [] { return short(POLLIN); },
        [&](short) {
            char byte;
            reads += static_cast<int>(::read(fds[0], &byte, 1));
        });
    EXPECT_FALSE(driver.runUntilIdle()) << "a quiet descriptor is no work";
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    EXPECT_TRUE(driver.runUntilIdle()) << "what another process sent is work";
    EXPECT_EQ(reads, 1);
    NSRunLoop::mainRunLoop().removeFileDescriptor(source);
    ::close(fds[0]);
    ::close(fds[1]);

    afterOn(background(), 0ns, [] {});
    EXPECT_TRUE(driver.runUntilIdle()) << "a background delay due now";
    EXPECT_FALSE(driver.runUntilIdle());
}

TEST_F(Driver, AdvancingRunsEveryDueMomentOnTheWayAtItsOwnTime)
{
    auto tick = NSTimer::scheduledTimer(0.1, true, [tock = note("tick")](NSTimer*) { tock(); });
    afterOn(background(), 250ms, note("background delay"));
    // Work that comes up on the way and falls before the end runs too, at its time.
    afterOn(background(), 150ms, [this] { afterOn(dispatch_get_main_queue(), 20ms, note("scheduled on the way")); });

    driver.advanceTo(start + 250ms);
    EXPECT_EQ(taken(), (std::vector<std::string>{"tick at 100", "scheduled on the way at 170", "tick at 200",
                                                 "background delay at 250"}));
    EXPECT_EQ(nv::now(), start + 250ms);

    driver.advanceTo(start + 100ms); // a time that has come: the clock stays, idle work runs
    EXPECT_EQ(nv::now(), start + 250ms);
    driver.advanceTo(start + 300ms);
    EXPECT_EQ(taken(), (std::vector<std::string>{"tick at 300"}));
    tick->invalidate();
}

// A supervisor speaks to a process through a descriptor on its main run loop; the
// process then drives its clock from inside the loop's own callback.
TEST_F(Driver, ACommandArrivingOnTheMainLoopCanAdvanceTheClock)
{
    NSRunLoop& loop = NSRunLoop::mainRunLoop();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::vector<std::optional<long long>> reported;
    auto control = loop.addFileDescriptor(
        fds[0], [] { return short(POLLIN); },
        [&](short) {
            std::uint16_t ms = 0;
            ASSERT_EQ(::read(fds[0], &ms, sizeof ms), static_cast<ssize_t>(sizeof ms));
            driver.advanceTo(nv::now() + std::chrono::milliseconds(ms));
            reported.push_back(msFromStart(driver.nextDueTime()));
        });
    auto tick = NSTimer::scheduledTimer(0.04, true, [tock = note("tick")](NSTimer*) { tock(); });

    for (std::uint16_t ms : {50, 30}) {
        ASSERT_EQ(::write(fds[1], &ms, sizeof ms), static_cast<ssize_t>(sizeof ms));
        loop.runOnce(NSRunLoop::Wait::ForWork); // the command is ready, so this does not block
    }
    EXPECT_EQ(taken(), (std::vector<std::string>{"tick at 40", "tick at 80"}));
    EXPECT_EQ(reported, (std::vector<std::optional<long long>>{80, 120}));

    tick->invalidate();
    loop.removeFileDescriptor(control);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(Clocks, TheRealClockGivesTheTimeLeftAndAVirtualClockSaysUntilWoken)
{
    nv::RealClock real;
    const nv::WaitBudget inAnHour = real.waitBudget(real.now() + 1h);
    ASSERT_TRUE(inAnHour);
    EXPECT_GT(*inAnHour, 59min);
    EXPECT_LE(*inAnHour, 1h);
    EXPECT_EQ(real.waitBudget(real.now() - 1s), std::chrono::nanoseconds::zero());

    nv::VirtualClock virtualClock;
    EXPECT_EQ(virtualClock.waitBudget(virtualClock.now() + 1h), std::nullopt);
    EXPECT_EQ(virtualClock.waitBudget(virtualClock.now() - 1s), std::nullopt) << "only the driver runs what is due";
}

// The background timer thread sleeps until woken under a virtual clock; when the real
// clock comes back it must look again and hand the delay to its queue by itself.
TEST(Clocks, ABackgroundDelayLeftUnderTheVirtualClockFiresOnTheRealClockAfterwards)
{
    std::promise<void> fired;
    {
        nv::VirtualTimeDriver driver;
        afterOn(background(), 1ms, [&] { fired.set_value(); });
        driver.runUntilIdle();
    }
    EXPECT_EQ(fired.get_future().wait_for(5s), std::future_status::ready);
}

} // namespace
