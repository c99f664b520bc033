/*
 * Tests timer sources: their start and interval, counted suspends and resumes, leeway, cancelling,
 * and handlers on background queues. Most tests build a source through the fixture, resume it,
 * move the virtual clock on and compare the recorded firing times, in milliseconds since the test
 * began. A source is created suspended, so nothing fires before the first resume. Handlers can run
 * on the main thread or on a background one, which is why the list of times has a mutex.
 */
#include "platform/dispatch/DispatchSource.h"
#include "platform/dispatch/NSRunLoop.h"
#include "tests/support/VirtualTime.h"
#include "tests/support/DeviceFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

using namespace std::chrono_literals;

namespace {

class Sources : public ::testing::Test {
protected:
    long long elapsedMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(nv::now() - start).count();
    }

    // A repeating main-queue source that records when it fires.
    dispatch_source_t recordingSource(std::uint64_t startMs, std::uint64_t intervalMs, std::uint64_t leewayMs)
    {
        auto source = dispatch_source_create(DISPATCH_SOURCE_TYPE_TIMER, 0, 0, dispatch_get_main_queue());
        // The start is fixed against the clock here, at creation, not when the source is resumed.
        dispatch_source_set_timer(source, dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(startMs * NSEC_PER_MSEC)),
                                  intervalMs * NSEC_PER_MSEC, leewayMs * NSEC_PER_MSEC);
        dispatch_source_set_event_handler(source, [this] {
            std::lock_guard lock(mutex);
            fires.push_back(elapsedMs());
        });
        return source;
    }

    nv::test::VirtualTime time;
    // Has to come after time, so that it is read from the virtual clock once that is in place.
    nv::TimePoint start = time.now();
    std::mutex mutex;
    std::vector<long long> fires;
};

TEST_F(Sources, AMainQueueTimerWithoutLeewayFiresFromItsStartOnEveryInterval)
{
    // Due at 1000 but resumed at 2000. The hundred or so missed firings become a single one at
    // once, and the grid goes on from there at 2010, up to 2040 within the 45 ms.
    auto source = recordingSource(1000, 10, 0);
    time.runFor(2s);
    EXPECT_TRUE(fires.empty()); // created suspended
    dispatch_resume(source);
    time.runFor(45ms);
    EXPECT_EQ(fires, (std::vector<long long>{2000, 2010, 2020, 2030, 2040}));
    dispatch_source_cancel(source);
}

TEST_F(Sources, SuspendsAndResumesAreCountedAndAMissedGridFiresOnceOnResume)
{
    auto source = recordingSource(10, 10, 0);
    ASSERT_TRUE(dispatch_resume(source));
    time.runFor(25ms);                            // 10, 20
    dispatch_suspend(source);
    // Two suspends need two resumes. The firings due at 30, 40, 50 and 60 are missed meanwhile and
    // collapse into the one at 65. The next comes at 70, not 75, because the original grid is
    // kept.
    dispatch_suspend(source);
    time.runFor(30ms);                            // now 55
    ASSERT_TRUE(dispatch_resume(source));
    time.runFor(10ms);                            // still suspended once: nothing
    ASSERT_TRUE(dispatch_resume(source));         // now 65: fires once at once
    time.runFor(20ms);                            // then 70, 80
    EXPECT_EQ(fires, (std::vector<long long>{10, 20, 65, 70, 80}));
    dispatch_source_cancel(source);
}

TEST_F(Sources, AResumeWithoutASuspendIsRefusedAndLogged)
{
    // Gives the system log read at the end a device folder of this test's own.
    nv::test::DeviceFolder device;

    auto source = recordingSource(10, 10, 0);
    EXPECT_TRUE(dispatch_resume(source));
    // The source is already running, so this resume has no suspend to undo. If it were counted,
    // the single suspend below would merely cancel it out and the source would keep firing.
    EXPECT_FALSE(dispatch_resume(source));
    time.runFor(20ms);
    EXPECT_EQ(fires, (std::vector<long long>{10, 20})); // still running normally
    dispatch_suspend(source);
    time.runFor(20ms);
    EXPECT_EQ(fires.size(), 2u); // one suspend pauses it: the refused resume did not count

    EXPECT_NE(nv::test::systemLogText().find("dispatch_resume: source resumed more often than it was suspended"),
        std::string::npos);
}

TEST_F(Sources, LeewayLetsASourceFireLateToShareAWakeUp)
{
    // May fire anywhere from 100 to 150. The strict source must fire at 130, which lies in that
    // window, so both share one wake-up at 130 instead of waking at 100 and again at 130.
    auto loose = recordingSource(100, 1000, 50);
    auto strict = recordingSource(130, 1000, 0);
    dispatch_resume(loose);
    dispatch_resume(strict);
    time.runFor(200ms);
    EXPECT_EQ(fires, (std::vector<long long>{130, 130}));
    dispatch_source_cancel(loose);
    dispatch_source_cancel(strict);
}

TEST_F(Sources, ACancelledSourceStopsAndLetsGoOfItsHandler)
{
    auto source = recordingSource(10, 10, 0);
    // Stands for whatever a handler captures; once the local pointer is reset, the handler holds
    // the only reference, so the weak pointer shows when the handler is released.
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> weakToken = token;
    // Replaces the handler set by recordingSource. No lock is needed, as this source fires on the
    // main queue.
    dispatch_source_set_event_handler(source, [this, token] { fires.push_back(elapsedMs()); });
    token.reset();
    dispatch_resume(source);
    time.runFor(10ms);
    EXPECT_EQ(dispatch_source_testcancel(source), 0);
    dispatch_source_cancel(source);
    EXPECT_EQ(dispatch_source_testcancel(source), 1);
    // The handler is released by the cancel itself, without another turn of the loop, even though
    // the test still holds the source.
    EXPECT_TRUE(weakToken.expired());
    time.runFor(100ms);
    EXPECT_EQ(fires, std::vector<long long>{10});
}

TEST_F(Sources, AOneShotSourceFiresOnceAndOnlyTimersAreMade)
{
    auto source = recordingSource(300, 0, 0);
    // An interval of DISPATCH_TIME_FOREVER makes the source fire once. Setting the timer again
    // replaces the earlier settings, including the interval of 0.
    dispatch_source_set_timer(source, dispatch_time(DISPATCH_TIME_NOW, 300 * static_cast<std::int64_t>(NSEC_PER_MSEC)),
                              DISPATCH_TIME_FOREVER, 0);
    dispatch_resume(source);
    time.runFor(2s);
    EXPECT_EQ(fires, std::vector<long long>{300});
    // A missing type or a missing queue gives a null source instead of one that can never fire.
    EXPECT_EQ(dispatch_source_create(nullptr, 0, 0, dispatch_get_main_queue()), nullptr);
    EXPECT_EQ(dispatch_source_create(DISPATCH_SOURCE_TYPE_TIMER, 0, 0, nullptr), nullptr);
}

TEST_F(Sources, ABackgroundCountdownRunsItsStepsOffTheMainThreadAndCanCancelItself)
{
    // A counter that steps 30 times over 1.5 s, as a charging percentage counts up.
    auto queue = dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0);
    auto source = dispatch_source_create(DISPATCH_SOURCE_TYPE_TIMER, 0, 0, queue);
    std::atomic<int> steps{0};
    std::atomic<bool> onMain{false};
    dispatch_source_set_timer(source, dispatch_time(DISPATCH_TIME_NOW, 0), 50 * NSEC_PER_MSEC, 0);
    // The source owns its handler, so a strong capture would make a cycle that only cancelling
    // breaks.
    dispatch_source_set_event_handler(source, [&, weakSource = std::weak_ptr<DispatchSource>(source)] {
        if (nv::isMainThread())
            onMain = true;
        // Cancelling stops later firings but not the handler already running, so the thirtieth
        // step still records its time below.
        if (++steps == 30)
            dispatch_source_cancel(weakSource.lock());
        std::lock_guard lock(mutex);
        fires.push_back(elapsedMs());
    });
    dispatch_resume(source);
    // Twice as long as the countdown needs, so a cancel that failed would show up as more than 30
    // steps.
    time.runFor(3s);
    EXPECT_EQ(steps.load(), 30);
    EXPECT_FALSE(onMain.load());
    ASSERT_EQ(fires.size(), 30u);
    EXPECT_EQ(fires.front(), 0);
    // The first step fires at 0, so the thirtieth comes 29 intervals later, at 1450 ms.
    EXPECT_EQ(fires.back(), 29 * 50);
}

} // namespace
