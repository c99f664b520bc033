#pragma once
// NSTimer: a block on a run loop after an interval, once or repeating. A scheduled
// timer is held by its run loop until it is invalidated (a one-shot timer until it
// has fired), so the caller may keep only a weak reference.

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/objc/NSObject.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

using NSTimeInterval = double; // seconds

class NSTimer : public NSObject {
    NV_OBJC_CLASS(NSTimer, NSObject)
public:
    using Block = std::function<void(NSTimer* timer)>;

    // scheduledTimerWithTimeInterval:repeats:block: on the current run loop.
    static std::shared_ptr<NSTimer> scheduledTimer(NSTimeInterval interval, bool repeats, Block block);
    // timerWithTimeInterval:repeats:block:, to be added with NSRunLoop::addTimer.
    static std::shared_ptr<NSTimer> timer(NSTimeInterval interval, bool repeats, Block block);

    NSTimer(NSTimeInterval interval, bool repeats, Block block);

    void invalidate();
    bool isValid() const { return m_valid.load(); }
    NSTimeInterval timeInterval() const { return m_interval; }
    // How late the timer may fire to share a wake-up; set before it is scheduled.
    void setTolerance(NSTimeInterval tolerance) { m_tolerance = tolerance; }
    NSTimeInterval tolerance() const { return m_tolerance; }

private:
    friend class NSRunLoop;
    void scheduleOn(NSRunLoop& loop);

    NSTimeInterval m_interval;
    NSTimeInterval m_tolerance = 0;
    bool m_repeats;
    Block m_block;
    std::atomic<bool> m_valid{true};
    std::mutex m_mutex;
    NSRunLoop* m_loop = nullptr;
    std::weak_ptr<nv::TimerRecord> m_record;
};
