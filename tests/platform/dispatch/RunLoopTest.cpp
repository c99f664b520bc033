/*
 * Tests the run loop: the order of work within one turn, delayed selectors, file descriptor
 * sources and waking from another thread. The fixture works on the process's main loop under
 * virtual time, either one turn at a time with runOnce or until idle. Since that loop is shared
 * between tests, observers and descriptors are removed again by the tests that add them. The last
 * test does without virtual time, because it needs a loop that really sleeps.
 */
#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/dispatch/NSTimer.h"
#include "platform/dispatch/PerformSelector.h"
#include "platform/objc/Message.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

class RunLoop : public ::testing::Test {
protected:
    nv::test::VirtualTime time;
    NSRunLoop& loop = NSRunLoop::mainRunLoop();
    std::vector<std::string> steps;
};

TEST_F(RunLoop, TheMainThreadsCurrentLoopIsTheMainLoopAndOtherThreadsHaveTheirOwn)
{
    EXPECT_EQ(&NSRunLoop::currentRunLoop(), &loop);
    EXPECT_TRUE(nv::isMainThread());
    NSRunLoop* other = nullptr;
    // The join makes the write to other visible here. Only the address is compared, since the
    // thread and perhaps its loop are gone by now.
    std::thread([&] { other = &NSRunLoop::currentRunLoop(); }).join();
    EXPECT_NE(other, &loop);
}

TEST_F(RunLoop, ATurnRunsPostedWorkThenTimersThenObserversBeforeWaiting)
{
    auto observer = loop.addBeforeWaitingObserver([&] { steps.push_back("before waiting"); });
    auto timer = NSTimer::scheduledTimer(0, false, [&](NSTimer*) { steps.push_back("timer"); });
    dispatch_async(dispatch_get_main_queue(), [&] {
        steps.push_back("work 1");
        // Posted while the queue is being worked off, so it waits for the next turn; otherwise a
        // block that keeps posting itself could starve timers and observers.
        dispatch_async(dispatch_get_main_queue(), [&] { steps.push_back("posted during the turn"); });
    });
    dispatch_async(dispatch_get_main_queue(), [&] { steps.push_back("work 2"); });
    loop.runOnce(NSRunLoop::Wait::No);
    EXPECT_EQ(steps, (std::vector<std::string>{"work 1", "work 2", "timer", "before waiting"}));
    loop.runOnce(NSRunLoop::Wait::No);
    EXPECT_EQ(steps.back(), "before waiting");
    // The first turn left four steps, so index 4 is the first step of the second turn. The timer
    // does not repeat and adds nothing there.
    EXPECT_EQ(steps[4], "posted during the turn");

    loop.removeBeforeWaitingObserver(observer);
    steps.clear();
    loop.runOnce(NSRunLoop::Wait::No);
    EXPECT_TRUE(steps.empty());
}

class Receiver : public NSObject {
    NV_OBJC_CLASS(Receiver, NSObject)
public:
    static void registerMethods(objc::Class* cls)
    {
        // The type string describes the signature: v for a void result, @ for self and : for the
        // selector. The method below has one more @ for its object argument.
        cls->addMethod(objc::sel("refresh"), objc::imp<void()>([](objc::Object* self, SEL) {
            static_cast<Receiver*>(self)->calls.push_back("refresh");
        }), "v@:");
        cls->addMethod(objc::sel("takeObject:"), objc::imp<void(id)>([](objc::Object* self, SEL, id object) {
            static_cast<Receiver*>(self)->calls.push_back("takeObject: " + objc::description(object));
        }), "v@:@");
    }
    std::vector<std::string> calls;
};

TEST_F(RunLoop, PerformAfterZeroDelayRunsAfterTheCurrentEvent)
{
    auto receiver = objc::make<Receiver>();
    // Watches the receiver's lifetime without extending it.
    std::weak_ptr<Receiver> weak = receiver;
    auto argument = objc::make<NSObject>();
    dispatch_async(dispatch_get_main_queue(), [&] {
        // Even with a delay of zero the call is queued, not made on the spot.
        objc::performSelector(receiver, objc::sel("refresh"), nullptr, 0);
        objc::performSelector(receiver, objc::sel("takeObject:"), argument, 0);
        EXPECT_TRUE(receiver->calls.empty()); // not inside the event
    });
    std::vector<std::string> expected{"refresh", "takeObject: " + argument->description()};
    time.runUntilIdle();
    EXPECT_EQ(receiver->calls, expected);

    // The pending call holds the receiver, so dropping the test's own reference does not destroy
    // it yet. At 499 ms it still has its two earlier calls; at 500 ms the third is made and the
    // last reference goes.
    objc::performSelector(receiver, objc::sel("refresh"), nullptr, 0.5);
    receiver.reset();
    EXPECT_FALSE(weak.expired()); // held until performed
    time.runFor(499ms);
    EXPECT_EQ(weak.lock()->calls.size(), 2u);
    time.runFor(1ms);
    EXPECT_TRUE(weak.expired());
}

TEST_F(RunLoop, FileDescriptorSourcesAreAskedBeforeTheWaitAndCalledWhenReady)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    int prepared = 0;
    std::string received;
    // The first callback is asked before each wait and returns the poll events of interest; the
    // second receives the events that occurred.
    auto source = loop.addFileDescriptor(
        fds[0], [&] { ++prepared; return short(POLLIN); },
        [&](short revents) {
            ASSERT_TRUE(revents & POLLIN);
            char buffer[16];
            auto n = ::read(fds[0], buffer, sizeof buffer);
            received.append(buffer, static_cast<std::size_t>(n));
        });
    loop.runOnce(NSRunLoop::Wait::No);
    // The source was asked, but an empty pipe is not readable, so the second callback did not run.
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(received, "");

    ASSERT_EQ(::write(fds[1], "ping", 4), 4);
    loop.runOnce(NSRunLoop::Wait::ForWork); // ready at once, so this does not block
    EXPECT_EQ(received, "ping");

    loop.removeFileDescriptor(source);
    // The bytes stay unread in the pipe, so the descriptor is ready and only the removal keeps the
    // callback from running.
    ASSERT_EQ(::write(fds[1], "more", 4), 4);
    loop.runOnce(NSRunLoop::Wait::No);
    EXPECT_EQ(received, "ping");
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(RunLoopRealClock, WorkFromAnotherThreadWakesASleepingLoop)
{
    NSRunLoop& loop = NSRunLoop::mainRunLoop();
    bool ran = false;
    std::thread poster([&] {
        dispatch_async(dispatch_get_main_queue(), [&] {
            // A plain bool is enough: this block runs on the main thread, the same one that reads
            // it after run() returns.
            ran = true;
            // Without the stop, run() would go back to sleep and the test would never end.
            loop.stop();
        });
    });
    loop.run(); // sleeps in poll until the posted block arrives
    poster.join();
    EXPECT_TRUE(ran);
}

} // namespace
