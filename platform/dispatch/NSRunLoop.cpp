/*
 * Drives a thread's loop in turns: a turn runs posted work, then due timers, then the observers,
 * and last polls the descriptors, sleeping if it may and nothing is due. Other threads add work,
 * timers and sources under the mutex and end a sleep by writing to an eventfd. Callbacks run with
 * the mutex released, so they can post work, cancel timers or run a nested turn. Turns borrow
 * scratch vectors by swapping them out, which keeps a nested turn from touching the lists its
 * outer turn is still walking.
 */
#include "platform/dispatch/NSRunLoop.h"

#include "platform/dispatch/NSTimer.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace {

// The thread that loads the platform library is the process's main thread.
const std::thread::id g_mainThread = std::this_thread::get_id();

} // namespace

namespace nv {
bool isMainThread()
{
    return std::this_thread::get_id() == g_mainThread;
}
} // namespace nv

// Shared ownership lets notifyObservers() call a copied list while the original changes.
struct NSRunLoop::Observer {
    ObserverToken token;
    std::function<void()> call;
};

// `prepare` names the poll events wanted for the coming wait, with 0 for none; without a `prepare`
// the source waits for POLLIN. `ready` receives the events that poll reported. `removed` reaches
// turns that copied the source list before the source was taken out of it.
struct NSRunLoop::Source {
    SourceToken token;
    int fd;
    std::function<short()> prepare;
    std::function<void(short)> ready;
    std::atomic<bool> removed{false};
};

NSRunLoop& NSRunLoop::mainRunLoop()
{
    static auto* loop = new NSRunLoop; // lives as long as the process
    return *loop;
}

NSRunLoop& NSRunLoop::currentRunLoop()
{
    if (nv::isMainThread())
        return mainRunLoop();
    // Built on the thread's first call and destroyed when the thread ends, so a reference to it
    // must not outlive the thread.
    thread_local std::unique_ptr<NSRunLoop> loop = std::make_unique<NSRunLoop>();
    return *loop;
}

NSRunLoop::NSRunLoop()
    : m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_wakeFd < 0)
        throw std::system_error(errno, std::generic_category(), "NSRunLoop: eventfd");
    // A sleep without a timeout does not notice the clock being moved or replaced; this callback
    // ends it so that the loop looks at the time again.
    m_timeWaiter = nv::detail::addTimeWaiter([this] { wakeIfSleeping(); });
}

NSRunLoop::~NSRunLoop()
{
    // The waiter writes to the eventfd, so it is removed before the descriptor is closed.
    nv::detail::removeTimeWaiter(m_timeWaiter);
    ::close(m_wakeFd);
}

void NSRunLoop::perform(std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        m_work.push_back(std::move(work));
    }
    wakeIfSleeping();
}

std::shared_ptr<nv::TimerRecord> NSRunLoop::scheduleTimer(nv::TimePoint deadline, nv::Duration interval,
                                                          nv::Duration leeway, std::function<void()> action)
{
    auto timer = std::make_shared<nv::TimerRecord>(deadline, interval, leeway, std::move(action));
    {
        std::lock_guard lock(m_mutex);
        m_timers.add(timer);
    }
    wakeIfSleeping();
    return timer;
}

void NSRunLoop::cancelTimer(const std::shared_ptr<nv::TimerRecord>& timer)
{
    if (!timer)
        return;
    // Removal from the list is not enough: the timer may already be in the batch that
    // fireDueTimers() is working through, which checks this flag before each action.
    timer->cancelled.store(true);
    std::lock_guard lock(m_mutex);
    m_timers.remove(timer.get());
}

void NSRunLoop::addTimer(const std::shared_ptr<NSTimer>& timer)
{
    if (timer)
        timer->scheduleOn(*this);
}

NSRunLoop::ObserverToken NSRunLoop::addBeforeWaitingObserver(std::function<void()> observer)
{
    std::lock_guard lock(m_mutex);
    ObserverToken token = m_nextToken++;
    m_observers.push_back(std::make_shared<Observer>(Observer{token, std::move(observer)}));
    return token;
}

void NSRunLoop::removeBeforeWaitingObserver(ObserverToken token)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_observers, [token](const auto& o) { return o->token == token; });
}

NSRunLoop::SourceToken NSRunLoop::addFileDescriptor(int fd, std::function<short()> prepare,
                                                    std::function<void(short)> ready)
{
    auto source = std::make_shared<Source>();
    {
        std::lock_guard lock(m_mutex);
        source->token = m_nextToken++;
        source->fd = fd;
        source->prepare = std::move(prepare);
        source->ready = std::move(ready);
        m_sources.push_back(source);
    }
    // Wakes even a loop that is not asleep yet. It may have copied the source list just before
    // this one was added, and its last look for work covers only posted work and timers, so it
    // would go to sleep without polling the new descriptor.
    wake();
    return source->token;
}

void NSRunLoop::removeFileDescriptor(SourceToken token)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_sources.begin(); it != m_sources.end(); ++it) {
        if ((*it)->token == token) {
            (*it)->removed.store(true);
            m_sources.erase(it);
            return;
        }
    }
}

void NSRunLoop::runOnce(Wait wait)
{
    turn({wait == Wait::ForWork, std::nullopt, std::nullopt});
}

void NSRunLoop::runOnceWaitingAtMost(std::chrono::nanoseconds realTimeout)
{
    // The cap counts real time, so the turn returns even when a virtual clock stands still.
    turn({true, std::nullopt, realTimeout});
}

void NSRunLoop::run()
{
    m_stopped.store(false);
    while (!m_stopped.load())
        turn({true, std::nullopt, std::nullopt});
}

void NSRunLoop::stop()
{
    m_stopped.store(true);
    wake();
}

void NSRunLoop::runUntil(nv::TimePoint limit)
{
    // The limit also bounds the sleep inside a turn. A limit already reached runs no turn at all.
    while (nv::now() < limit)
        turn({true, limit, std::nullopt});
}

bool NSRunLoop::hasPendingWork() const
{
    std::lock_guard lock(m_mutex);
    return hasPendingWorkLocked();
}

// Needs m_mutex held. sleepBudget() calls it under its own lock, and the mutex can't be locked
// twice by one thread.
bool NSRunLoop::hasPendingWorkLocked() const
{
    return !m_work.empty() || m_timers.hasDue(nv::now());
}

std::optional<nv::TimePoint> NSRunLoop::nextTimerWake() const
{
    std::lock_guard lock(m_mutex);
    return m_timers.nextWake();
}

void NSRunLoop::wake()
{
    // While a wake is pending further calls skip the write, so a burst of posts costs one system
    // call.
    if (!m_wakePending.exchange(true)) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(m_wakeFd, &one, sizeof one);
    }
}

void NSRunLoop::wakeIfSleeping()
{
    // Pairs with the store in waitForEvents: either the loop sees the new work or
    // time when it checks after announcing its sleep, or this sees it sleeping.
    if (m_sleeping.load())
        wake();
}

void NSRunLoop::turn(const WaitPolicy& policy)
{
    runPostedWork();
    fireDueTimers();
    // Observers come after work and timers, so they see what those changed. Work they post is
    // found by sleepBudget(), and the turn then does not sleep.
    notifyObservers();

    PollSet polled;
    polled.swap(m_pollScratch); // keeps the scratch capacity; empty inside a nested turn
    waitForEvents(policy, polled);
    if (!polled.sources.empty()) {
        dispatchReadySources(polled);
        // Drops the references, so that the scratch list does not keep removed sources and their
        // callbacks alive between turns.
        polled.sources.clear();
    }
    m_pollScratch.swap(polled);
}

void NSRunLoop::runPostedWork()
{
    std::vector<std::function<void()>> work;
    work.swap(m_workScratch); // keeps the scratch capacity; empty inside a nested turn
    {
        std::lock_guard lock(m_mutex);
        if (m_work.empty()) {
            work.swap(m_workScratch);
            return;
        }
        // Takes the whole batch at once. An item that posts again lands in the next batch, so it
        // can't keep timers and descriptors from their turn.
        work.swap(m_work);
    }
    m_workDone += work.size();
    for (auto& item : work)
        item();
    work.clear();
    // A nested turn may have left a vector of its own in the scratch; the one with more room is
    // kept.
    if (m_workScratch.capacity() < work.capacity())
        m_workScratch.swap(work);
}

void NSRunLoop::fireDueTimers()
{
    std::vector<std::shared_ptr<nv::TimerRecord>> due;
    due.swap(m_dueScratch);
    {
        std::lock_guard lock(m_mutex);
        m_timers.takeDue(nv::now(), due);
    }
    for (const auto& timer : due) {
        if (!timer->cancelled.load()) {
            ++m_workDone;
            timer->action();
        }
    }
    due.clear();
    m_dueScratch.swap(due);
}

void NSRunLoop::notifyObservers()
{
    std::vector<std::shared_ptr<Observer>> observers;
    observers.swap(m_observerScratch);
    {
        std::lock_guard lock(m_mutex);
        if (m_observers.empty()) {
            observers.swap(m_observerScratch);
            return;
        }
        // A copy, so observers may add or remove observers while being called; such changes take
        // effect from the next round.
        observers.assign(m_observers.begin(), m_observers.end());
    }
    for (const auto& observer : observers)
        observer->call();
    observers.clear();
    m_observerScratch.swap(observers);
}

nv::WaitBudget NSRunLoop::sleepBudget(const WaitPolicy& policy) const
{
    std::lock_guard lock(m_mutex);
    if (hasPendingWorkLocked() || m_stopped.load())
        return std::chrono::nanoseconds::zero();
    auto deadline = m_timers.nextWake();
    if (policy.until && (!deadline || *policy.until < *deadline))
        deadline = policy.until;
    // The shortest limit wins: with a cap of 50 ms and a timer 20 ms away, the real clock gives 20
    // ms. A virtual clock gives no budget for the timer, so the cap of 50 ms stands, and without a
    // cap the result is empty, which means sleeping until woken.
    nv::WaitBudget budget = policy.realCap;
    if (deadline) {
        const nv::WaitBudget untilDeadline = nv::clock().waitBudget(*deadline);
        if (untilDeadline && (!budget || *untilDeadline < *budget))
            budget = untilDeadline;
    }
    return budget;
}

void NSRunLoop::waitForEvents(const WaitPolicy& policy, PollSet& polled)
{
    {
        std::lock_guard lock(m_mutex);
        polled.sources.assign(m_sources.begin(), m_sources.end());
    }
    polled.fds.clear();
    // The wake descriptor takes slot 0, so source i is at fds[i + 1], as dispatchReadySources()
    // expects. A source left out still fills its slot, with descriptor -1, which poll ignores;
    // skipping it would shift the ones after it.
    polled.fds.push_back({m_wakeFd, POLLIN, 0});
    for (const auto& source : polled.sources) {
        // Called without the mutex, so `prepare` may itself remove sources or post work.
        short events = source->prepare ? source->prepare() : short(POLLIN);
        // A source that waits for nothing (or went away while preparing) is left out.
        polled.fds.push_back({events && !source->removed.load() ? source->fd : -1, events, 0});
    }

    // A turn that may sleep says so before its last look for work (see wakeIfSleeping).
    const bool mayWait = policy.mayWait && !m_stopped.load();
    if (mayWait)
        m_sleeping.store(true);
    const nv::WaitBudget budget = mayWait ? sleepBudget(policy) : std::chrono::nanoseconds::zero();

    // Without a sleep, poll runs only when there is something to look at; every
    // revents stays zero unless poll reports the descriptor ready.
    const bool sleeps = !budget || *budget > std::chrono::nanoseconds::zero();
    if (sleeps || !polled.sources.empty() || m_wakePending.load()) {
        timespec timeout{0, 0};
        if (budget) {
            // ppoll wants less than a second in tv_nsec, so 1.5 s is split into 1 s and 500000000
            // ns.
            auto secs = std::chrono::duration_cast<std::chrono::seconds>(*budget);
            timeout.tv_sec = secs.count();
            timeout.tv_nsec = (*budget - secs).count();
        }
        // No budget: until woken. After an interrupted or failed poll nothing is ready.
        if (::ppoll(polled.fds.data(), polled.fds.size(), budget ? &timeout : nullptr, nullptr) <= 0) {
            for (auto& fd : polled.fds)
                fd.revents = 0;
        }
        if (polled.fds[0].revents) {
            m_wakePending.store(false);
            std::uint64_t count;
            [[maybe_unused]] auto drained = ::read(m_wakeFd, &count, sizeof count);
        }
    }
    if (mayWait)
        m_sleeping.store(false);
}

void NSRunLoop::dispatchReadySources(const PollSet& polled)
{
    for (std::size_t i = 0; i < polled.sources.size(); ++i) {
        // An earlier callback in this loop may have removed this source, and its owner may have
        // closed the descriptor since.
        if (polled.fds[i + 1].revents && !polled.sources[i]->removed.load()) {
            ++m_workDone;
            polled.sources[i]->ready(polled.fds[i + 1].revents);
        }
    }
}
