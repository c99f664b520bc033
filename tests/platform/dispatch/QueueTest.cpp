/*
 * Tests where and in what order dispatched blocks run: on global queues, on serial queues and on
 * the main queue. The fixture replaces real waiting with virtual time, so tests drain the
 * background or run the clock forward and then compare what the blocks recorded. Blocks capture
 * locals by reference, so that draining must come before the test returns.
 */
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/NSRunLoop.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

class Queues : public ::testing::Test {
protected:
    nv::test::VirtualTime time;
};

TEST_F(Queues, GlobalQueueWorkRunsOnAnotherThreadAndDrainingWaitsForIt)
{
    std::atomic<int> done{0};
    std::atomic<bool> onMain{false};
    for (int i = 0; i < 50; ++i) {
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&] {
            if (nv::isMainThread())
                onMain = true;
            ++done;
        });
    }
    // Returns only after all 50 blocks are done; the counters are atomic because the blocks may
    // overlap on a global queue.
    time.drainBackgroundQueues();
    EXPECT_EQ(done.load(), 50);
    EXPECT_FALSE(onMain.load());
}

TEST_F(Queues, SerialQueueRunsItsBlocksOneAtATimeInOrder)
{
    auto queue = dispatch_queue_create("test.serial", DISPATCH_QUEUE_SERIAL);
    EXPECT_EQ(queue->label(), "test.serial");
    std::vector<int> order; // unlocked on purpose: a serial queue never overlaps
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    for (int i = 0; i < 200; ++i) {
        dispatch_async(queue, [&, i] {
            // A previous value other than 0 means another block was between this line and the
            // matching subtraction, so the two overlapped.
            if (running.fetch_add(1) != 0)
                overlapped = true;
            order.push_back(i);
            running.fetch_sub(1);
        });
    }
    time.drainBackgroundQueues();
    EXPECT_FALSE(overlapped.load());
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST_F(Queues, BackgroundResultsComeBackToTheMainQueue)
{
    std::vector<std::string> steps;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&] {
        // The inner block is posted from a background thread, so one pass over the main queue is
        // not enough: runUntilIdle has to follow the work across both queues.
        dispatch_async(dispatch_get_main_queue(), [&] { steps.push_back(nv::isMainThread() ? "main" : "other"); });
    });
    time.runUntilIdle();
    EXPECT_EQ(steps, std::vector<std::string>{"main"});
}

TEST_F(Queues, DelaysOnBackgroundQueuesFireAtTheirVirtualTime)
{
    const auto start = time.now();
    std::mutex mutex;
    std::vector<long long> at;
    auto queue = dispatch_queue_create("test.delays", DISPATCH_QUEUE_SERIAL);
    // Queued with the later delay first, so the expected {100, 300} shows that due time decides
    // the order even on a serial queue.
    for (long long ms : {300, 100}) {
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, ms * static_cast<long long>(NSEC_PER_MSEC)), queue, [&] {
            std::lock_guard lock(mutex);
            at.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(nv::now() - start).count());
        });
    }
    // Stops between the two delays: at 250 ms only the first is due, and the next run carries on
    // to 1250 ms and picks up the second.
    time.runFor(250ms);
    EXPECT_EQ(at, std::vector<long long>{100});
    time.runFor(1s);
    EXPECT_EQ(at, (std::vector<long long>{100, 300}));
}

TEST_F(Queues, NullQueuesAndBlocksAreIgnored)
{
    dispatch_async(nullptr, [] { FAIL(); });
    dispatch_async(dispatch_get_main_queue(), nullptr);
    // A delay until forever is dropped rather than kept as a timer, so the main loop has no
    // pending work afterwards.
    dispatch_after(DISPATCH_TIME_FOREVER, dispatch_get_main_queue(), [] { FAIL(); });
    time.runFor(10s);
    EXPECT_FALSE(NSRunLoop::mainRunLoop().hasPendingWork());
}

TEST_F(Queues, DispatchTimeCountsFromTheClock)
{
    // Exact equality is possible because the virtual clock stands still between these calls.
    auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(time.now().time_since_epoch()).count();
    EXPECT_EQ(dispatch_time(DISPATCH_TIME_NOW, 5), static_cast<dispatch_time_t>(now + 5));
    // A base other than DISPATCH_TIME_NOW is taken as an absolute time, and 7 ns are added to it.
    EXPECT_EQ(dispatch_time(dispatch_time(DISPATCH_TIME_NOW, 0), 7), static_cast<dispatch_time_t>(now + 7));
    // Forever stays forever; adding to it must not wrap round to an early time.
    EXPECT_EQ(dispatch_time(DISPATCH_TIME_FOREVER, 1), DISPATCH_TIME_FOREVER);
}

} // namespace
