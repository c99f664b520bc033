/*
 * Runs submitted functions on detached threads that are started on demand and then kept. A
 * submission goes into a queue and raises a count of unfinished work; a worker takes it out, runs
 * it unlocked and lowers the count. At zero, those waiting for idle are woken. One mutex guards
 * the queue and the counters.
 */
#include "platform/dispatch/WorkerPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace nv::detail {
namespace {

class WorkerPool {
public:
    void submit(std::function<void()> work)
    {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(work));
            // Counted here rather than when a worker takes it, so the pool never looks idle with
            // work still queued.
            ++m_outstanding;
            // A thread is added only when nobody is idle and the limit leaves room; otherwise the
            // work stays queued for a worker to pick up.
            if (m_idleWorkers == 0 && m_workers < maxWorkers()) {
                ++m_workers;
                std::thread([this] { workLoop(); }).detach();
            }
        }
        m_workAvailable.notify_one();
    }

    void waitForIdle()
    {
        std::unique_lock lock(m_mutex);
        m_allDone.wait(lock, [this] { return m_outstanding == 0; });
    }

    bool idle()
    {
        std::lock_guard lock(m_mutex);
        return m_outstanding == 0;
    }

private:
    // At least four, which also covers hardware_concurrency() returning 0 when the number is
    // unknown.
    static unsigned maxWorkers() { return std::max(4u, std::thread::hardware_concurrency()); }

    void workLoop()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            ++m_idleWorkers;
            m_workAvailable.wait(lock, [this] { return !m_queue.empty(); });
            --m_idleWorkers;
            auto work = std::move(m_queue.front());
            m_queue.pop_front();
            // Unlocked while the work runs, so the work may itself submit more.
            lock.unlock();
            work();
            work = nullptr; // release what the block held before counting it done
            lock.lock();
            if (--m_outstanding == 0)
                m_allDone.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_workAvailable;
    std::condition_variable m_allDone;
    std::deque<std::function<void()>> m_queue;
    unsigned m_workers = 0;
    unsigned m_idleWorkers = 0;
    unsigned long m_outstanding = 0;
};

// Never destroyed: detached workers may still be waiting on it when the process exits.
WorkerPool& pool()
{
    static auto* p = new WorkerPool;
    return *p;
}

} // namespace

void submitToWorkers(std::function<void()> work)
{
    pool().submit(std::move(work));
}

void waitForIdleWorkers()
{
    pool().waitForIdle();
}

bool workersIdle()
{
    return pool().idle();
}

} // namespace nv::detail
