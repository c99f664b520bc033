#pragma once
// One run loop per thread; the main thread's is the process's main run loop. A turn
// runs, in order: the work posted before the turn began (the main queue), the timers
// that are due, the before-waiting observers (layout and drawing passes), then waits
// in poll for the next timer, posted work or a ready file descriptor, and hands ready
// descriptors to their sources. Work posted from other threads wakes the loop.
//
// The clock says how long the loop may sleep for its next timer: a virtual clock
// lets it sleep until the clock moves or work arrives (nv::VirtualTimeDriver moves it).

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/TimerList.h"
#include "platform/dispatch/Wakeups.h"

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class NSTimer;

class NSRunLoop {
public:
    static NSRunLoop& mainRunLoop();
    // The calling thread's loop, made on first use; the main run loop on the main thread.
    static NSRunLoop& currentRunLoop();

    NSRunLoop();
    ~NSRunLoop();
    NSRunLoop(const NSRunLoop&) = delete;
    NSRunLoop& operator=(const NSRunLoop&) = delete;

    // Work for the next turn, in posting order. Any thread.
    void perform(std::function<void()> work);

    // A timer on this loop (any thread). `interval` zero fires once. The returned
    // record cancels it through cancelTimer.
    std::shared_ptr<nv::TimerRecord> scheduleTimer(nv::TimePoint deadline, nv::Duration interval,
                                                   nv::Duration leeway, std::function<void()> action);
    void cancelTimer(const std::shared_ptr<nv::TimerRecord>& timer);
    void addTimer(const std::shared_ptr<NSTimer>& timer);

    using ObserverToken = std::uint64_t;
    // Called each turn after timers and work, before the loop waits. Loop thread.
    ObserverToken addBeforeWaitingObserver(std::function<void()> observer);
    void removeBeforeWaitingObserver(ObserverToken token);

    using SourceToken = std::uint64_t;
    // A file-descriptor source (loop thread). Before each wait `prepare` does any work
    // the source has buffered and returns the poll events it waits for (0: none);
    // after the wait `ready` gets the events that occurred.
    SourceToken addFileDescriptor(int fd, std::function<short()> prepare, std::function<void(short revents)> ready);
    void removeFileDescriptor(SourceToken token);

    enum class Wait { No, ForWork };
    // One turn. With Wait::ForWork it sleeps until a timer is due, work is posted or a
    // descriptor is ready; with Wait::No it only looks.
    void runOnce(Wait wait);
    // One turn that sleeps at most `realTimeout` of real time, whatever the clock:
    // for waiting on other processes while the clock is virtual.
    void runOnceWaitingAtMost(std::chrono::nanoseconds realTimeout);
    // Turns until stop().
    void run();
    void stop();
    // Turns until the clock reaches `limit`. Under a virtual clock only another thread
    // can move time there; the main thread drives it with nv::VirtualTimeDriver instead.
    void runUntil(nv::TimePoint limit);

    // Posted work or a timer due now.
    bool hasPendingWork() const;
    // When the loop must wake next for its timers, if it has any.
    std::optional<nv::TimePoint> nextTimerWake() const;
    void wake();

    // How many pieces of work the loop has run: posted work, timers fired, ready
    // descriptors handed to their sources, and what sources report through noteWork.
    // A caller compares two readings to learn whether anything happened between them.
    std::uint64_t workDone() const { return m_workDone.load(); }
    // For a source whose prepare step handles input it had already buffered.
    void noteWork() { ++m_workDone; }

private:
    // Wakes the loop only when it sleeps or is about to; a loop that is running sees
    // the change before it next decides to sleep.
    void wakeIfSleeping();

    struct Source;
    struct Observer;

    struct WaitPolicy {
        bool mayWait;
        std::optional<nv::TimePoint> until;              // on the clock's scale
        std::optional<std::chrono::nanoseconds> realCap; // real time, any clock
    };
    // The descriptors one turn polls: the wake-up descriptor first, then one per source.
    struct PollSet {
        std::vector<std::shared_ptr<Source>> sources;
        std::vector<pollfd> fds;
        void swap(PollSet& other)
        {
            sources.swap(other.sources);
            fds.swap(other.fds);
        }
    };
    void turn(const WaitPolicy& policy);
    void runPostedWork();
    void fireDueTimers();
    void notifyObservers();
    // The wait step: prepares the sources and sleeps in poll for the sleep budget.
    void waitForEvents(const WaitPolicy& policy, PollSet& polled);
    // How long a turn that may wait sleeps: not at all with work pending, otherwise
    // as long as the clock allows for the next timer or the policy's limit.
    nv::WaitBudget sleepBudget(const WaitPolicy& policy) const;
    // The dispatch step: hands each ready descriptor to its source.
    void dispatchReadySources(const PollSet& polled);
    bool hasPendingWorkLocked() const;

    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_work;
    nv::TimerList m_timers;
    std::vector<std::shared_ptr<Observer>> m_observers;
    std::vector<std::shared_ptr<Source>> m_sources;
    std::uint64_t m_nextToken = 1;

    int m_wakeFd;
    std::atomic<bool> m_wakePending{false};
    std::atomic<bool> m_sleeping{false};
    std::atomic<bool> m_stopped{false};
    nv::detail::WakeupToken m_timeWaiter;
    std::atomic<std::uint64_t> m_workDone{0};

    // Reused each turn so that an idle turn allocates nothing.
    std::vector<std::function<void()>> m_workScratch;
    std::vector<std::shared_ptr<nv::TimerRecord>> m_dueScratch;
    std::vector<std::shared_ptr<Observer>> m_observerScratch;
    PollSet m_pollScratch;
};

namespace nv {
bool isMainThread();
} // namespace nv
