#include "platform/dispatch/BackgroundTimers.h"

#include "platform/dispatch/Wakeups.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace nv::detail {
namespace {

class BackgroundTimers {
public:
    BackgroundTimers()
    {
        // Taking the lock orders the wake after the thread's look at the clock: it
        // either sees the new time or is already waiting when notified.
        addTimeWaiter([this] {
            { std::lock_guard lock(m_mutex); }
            m_changed.notify_all();
        });
    }

    std::shared_ptr<TimerRecord> schedule(TimePoint deadline, Duration interval, Duration leeway,
                                          std::function<void()> action)
    {
        auto timer = std::make_shared<TimerRecord>(deadline, interval, leeway, std::move(action));
        {
            std::lock_guard lock(m_mutex);
            m_timers.add(timer);
            if (!m_threadStarted) {
                m_threadStarted = true;
                std::thread([this] { timerLoop(); }).detach();
            }
        }
        m_changed.notify_all();
        return timer;
    }

    void cancel(const std::shared_ptr<TimerRecord>& timer)
    {
        timer->cancelled.store(true);
        std::lock_guard lock(m_mutex);
        m_timers.remove(timer.get());
    }

    std::optional<TimePoint> nextWake()
    {
        std::lock_guard lock(m_mutex);
        return m_timers.nextWake();
    }

    bool fireDue()
    {
        std::vector<std::shared_ptr<TimerRecord>> due;
        {
            std::lock_guard lock(m_mutex);
            m_timers.takeDue(nv::now(), due);
        }
        for (const auto& timer : due) {
            if (!timer->cancelled.load())
                timer->action();
        }
        return !due.empty();
    }

private:
    // Hands due timers to their queues when the clock says their time has come, and
    // otherwise sleeps as long as the clock allows (a virtual clock: until woken).
    void timerLoop()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            const auto wake = m_timers.nextWake();
            const WaitBudget budget = wake ? nv::clock().waitBudget(*wake) : std::nullopt;
            if (!budget) {
                m_changed.wait(lock);
            } else if (*budget > std::chrono::nanoseconds::zero()) {
                m_changed.wait_for(lock, *budget);
            } else {
                lock.unlock();
                fireDue();
                lock.lock();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    TimerList m_timers;
    bool m_threadStarted = false;
};

// Never destroyed: the detached timer thread uses it until the process exits.
BackgroundTimers& timers()
{
    static auto* t = new BackgroundTimers;
    return *t;
}

} // namespace

std::shared_ptr<TimerRecord> scheduleBackgroundTimer(TimePoint deadline, Duration interval, Duration leeway,
                                                     std::function<void()> action)
{
    return timers().schedule(deadline, interval, leeway, std::move(action));
}

void cancelBackgroundTimer(const std::shared_ptr<TimerRecord>& timer)
{
    if (timer)
        timers().cancel(timer);
}

std::optional<TimePoint> nextBackgroundTimerWake()
{
    return timers().nextWake();
}

bool fireDueBackgroundTimers()
{
    return timers().fireDue();
}

} // namespace nv::detail
