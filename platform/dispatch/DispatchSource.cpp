/*
 * Turns timer fires into handler runs on the source's queue. Setting a timer, resuming, suspending
 * and cancelling arm or disarm a single timer, kept on the main run loop or the background timer
 * thread depending on the queue. A fire adds to a pending count and starts a handler run if none
 * is waiting or running; that run takes the whole count at once and repeats until nothing is
 * pending. One mutex guards the state, but it is released while the handler runs, so a handler may
 * call back into its own source.
 */
#include "platform/dispatch/DispatchSource.h"

#include "platform/dispatch/BackgroundTimers.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/system/SystemLog.h"

#include <algorithm>
#include <chrono>

namespace {

const DispatchSourceType kTimerType{"timer"};

// Returns the first grid point after `now`, or the deadline itself while that is still ahead. With
// a deadline of 10 ms, an interval of 4 ms and now at 19 ms, the whole-number division gives 2, so
// the result is 10 + 4 * 3 = 22 ms. The interval must not be zero, which fire() checks before
// calling.
nv::TimePoint nextGridPoint(nv::TimePoint deadline, nv::Duration interval, nv::TimePoint now)
{
    if (deadline > now)
        return deadline;
    return deadline + interval * ((now - deadline) / interval + 1);
}

} // namespace

const dispatch_source_type_t DISPATCH_SOURCE_TYPE_TIMER = &kTimerType;

DispatchSource::DispatchSource(dispatch_queue_t queue)
    : m_queue(std::move(queue))
    , m_onMainQueue(m_queue == dispatch_get_main_queue())
{
}

void DispatchSource::setTimer(nv::TimePoint start, nv::Duration interval, nv::Duration leeway)
{
    std::lock_guard lock(m_mutex);
    // The old timer has to go first, because armLocked() does nothing while one is in place.
    disarmLocked();
    m_timerSet = start != nv::TimePoint::max(); // a start of "forever" never fires
    m_nextDeadline = start;
    m_interval = interval;
    m_leeway = leeway;
    armLocked();
}

void DispatchSource::setEventHandler(dispatch_block_t handler)
{
    std::lock_guard lock(m_mutex);
    if (!m_cancelled)
        m_handler = handler ? std::make_shared<const dispatch_block_t>(std::move(handler)) : nullptr;
}

void DispatchSource::cancel()
{
    std::lock_guard lock(m_mutex);
    m_cancelled = true;
    // A handler run already under way keeps its own reference to the handler and finishes; no
    // further run starts after it.
    disarmLocked();
    m_handler = nullptr;
}

bool DispatchSource::isCancelled() const
{
    std::lock_guard lock(m_mutex);
    return m_cancelled;
}

void DispatchSource::suspend()
{
    std::lock_guard lock(m_mutex);
    // Only the step from 0 to 1 disarms; deeper suspends just count, and the same number of
    // resumes is needed before the timer is armed again.
    if (m_suspendCount++ == 0)
        disarmLocked();
}

bool DispatchSource::resume()
{
    std::lock_guard lock(m_mutex);
    if (m_suspendCount == 0) {
        nv::syslog::write("dispatch_resume: source resumed more often than it was suspended; ignored");
        return false;
    }
    if (--m_suspendCount == 0)
        armLocked();
    return true;
}

unsigned long DispatchSource::data() const
{
    std::lock_guard lock(m_mutex);
    return m_data;
}

void DispatchSource::armLocked()
{
    // Called with m_mutex held, like disarmLocked(). Callers may call it after a change of state
    // without checking first, as it arms only when nothing stands in the way.
    if (m_suspendCount > 0 || m_cancelled || !m_timerSet || m_timer)
        return;
    // The timer holds the source (and so its handler) while it is armed.
    auto action = [self = shared_from_this(), arming = ++m_arming] { self->fire(arming); };
    if (m_onMainQueue)
        m_timer = NSRunLoop::mainRunLoop().scheduleTimer(m_nextDeadline, m_interval, m_leeway, std::move(action));
    else
        m_timer = nv::detail::scheduleBackgroundTimer(m_nextDeadline, m_interval, m_leeway, std::move(action));
}

void DispatchSource::disarmLocked()
{
    if (!m_timer)
        return;
    if (m_onMainQueue)
        NSRunLoop::mainRunLoop().cancelTimer(m_timer);
    else
        nv::detail::cancelBackgroundTimer(m_timer);
    m_timer = nullptr;
}

void DispatchSource::fire(unsigned long arming)
{
    {
        // The timer may fire on another thread before armLocked() has stored it in m_timer; this
        // lock makes the fire wait until that is done.
        std::lock_guard lock(m_mutex);
        // A timer already taken for firing can arrive after it was replaced: if arming 3 is on its
        // way while setTimer() arms 4, the numbers differ and the late fire is dropped.
        if (!m_timer || m_cancelled || arming != m_arming)
            return;
        if (m_interval == nv::Duration::zero())
            m_timer = nullptr; // fired its only time
        else
            m_nextDeadline = nextGridPoint(m_nextDeadline, m_interval, nv::now());
        ++m_pendingFires;
        // The flag stays set while the handler runs. Three fires during a slow run therefore leave
        // a count of 3 and no extra task, and the next pass of runHandler() reports 3.
        if (m_handlerQueued)
            return; // merged into the run already waiting
        m_handlerQueued = true;
    }
    if (m_onMainQueue)
        runHandler(); // already on the main run loop
    else
        m_queue->async([self = shared_from_this()] { self->runHandler(); });
}

void DispatchSource::runHandler()
{
    for (;;) {
        std::shared_ptr<const dispatch_block_t> handler;
        {
            std::lock_guard lock(m_mutex);
            // The count is checked and the flag cleared under one lock, so a fire coming right
            // after starts a new run instead of relying on this one.
            if (m_pendingFires == 0 || m_cancelled) {
                m_pendingFires = 0;
                m_handlerQueued = false;
                return;
            }
            m_data = m_pendingFires;
            m_pendingFires = 0;
            // The local reference keeps the handler alive during the call, even if the handler
            // replaces itself or cancels the source.
            handler = m_handler;
        }
        if (handler)
            (*handler)();
    }
}

dispatch_source_t dispatch_source_create(dispatch_source_type_t type, std::uintptr_t, unsigned long,
                                         const dispatch_queue_t& queue)
{
    if (type != DISPATCH_SOURCE_TYPE_TIMER || !queue)
        return nullptr;
    return std::make_shared<DispatchSource>(queue);
}

void dispatch_source_set_timer(const dispatch_source_t& source, dispatch_time_t start, std::uint64_t interval,
                               std::uint64_t leeway)
{
    if (!source)
        return;
    auto nanos = [](std::uint64_t n) {
        return std::chrono::duration_cast<nv::Duration>(std::chrono::nanoseconds(static_cast<std::int64_t>(n)));
    };
    // An interval of forever means a single fire, which the source stores as a zero interval.
    nv::Duration period = interval == DISPATCH_TIME_FOREVER ? nv::Duration::zero() : nanos(interval);
    // A repeating interval of zero would fire on every turn; the floor is 1 µs.
    if (interval != DISPATCH_TIME_FOREVER && period < std::chrono::microseconds(1))
        period = std::chrono::microseconds(1);
    // Leeway beyond a day means nothing for these timers and would overflow time points.
    constexpr std::uint64_t kMaxLeeway = 24ull * 3600 * NSEC_PER_SEC;
    source->setTimer(nv::timePointFromDispatchTime(start), period, nanos(std::min(leeway, kMaxLeeway)));
}

void dispatch_source_set_event_handler(const dispatch_source_t& source, dispatch_block_t handler)
{
    if (source)
        source->setEventHandler(std::move(handler));
}

void dispatch_source_cancel(const dispatch_source_t& source)
{
    if (source)
        source->cancel();
}

long dispatch_source_testcancel(const dispatch_source_t& source)
{
    return source && source->isCancelled() ? 1 : 0;
}

unsigned long dispatch_source_get_data(const dispatch_source_t& source)
{
    return source ? source->data() : 0;
}

void dispatch_suspend(const dispatch_source_t& source)
{
    if (source)
        source->suspend();
}

bool dispatch_resume(const dispatch_source_t& source)
{
    return source && source->resume();
}
