/*
 * Runs blocks through three kinds of queue behind one interface: the main queue posts to the main
 * run loop, a concurrent queue hands a block straight to the worker pool, and a serial queue keeps
 * its own list, which one pool task at a time drains. A delayed block waits on a timer first, a
 * run loop timer for the main queue and a background timer for the others. The free functions drop
 * null queues and blocks and turn nanosecond times into the clock's time points.
 */
#include "platform/dispatch/DispatchQueue.h"

#include "platform/dispatch/BackgroundTimers.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/dispatch/WorkerPool.h"

#include <deque>
#include <mutex>

namespace {

class MainQueue final : public DispatchQueue {
public:
    MainQueue() : DispatchQueue("main") {}

    void async(dispatch_block_t block) override { NSRunLoop::mainRunLoop().perform(std::move(block)); }

    void after(nv::TimePoint when, dispatch_block_t block) override
    {
        NSRunLoop::mainRunLoop().scheduleTimer(when, nv::Duration::zero(), nv::Duration::zero(), std::move(block));
    }
};

class ConcurrentQueue final : public DispatchQueue {
public:
    explicit ConcurrentQueue(std::string label) : DispatchQueue(std::move(label)) {}

    void async(dispatch_block_t block) override { nv::detail::submitToWorkers(std::move(block)); }
};

// Blocks wait in the queue's own list; while it has any, exactly one drain task is
// on the worker pool, so blocks run one at a time and in order.
class SerialQueue final : public DispatchQueue {
public:
    explicit SerialQueue(std::string label) : DispatchQueue(std::move(label)) {}

    void async(dispatch_block_t block) override
    {
        std::lock_guard lock(m_mutex);
        m_blocks.push_back(std::move(block));
        if (!m_draining) {
            m_draining = true;
            // The task owns a reference to the queue, so blocks already posted still run after the
            // caller lets go of it. This needs the queue to be held by a shared_ptr, as
            // dispatch_queue_create does.
            nv::detail::submitToWorkers([self = std::static_pointer_cast<SerialQueue>(shared_from_this())] {
                self->drain();
            });
        }
    }

private:
    void drain()
    {
        for (;;) {
            dispatch_block_t block;
            {
                std::lock_guard lock(m_mutex);
                if (m_blocks.empty()) {
                    // Cleared under the same lock as the empty check: a block posted just after
                    // sees no drain and starts one, where otherwise it could stay in the list
                    // unrun.
                    m_draining = false;
                    return;
                }
                block = std::move(m_blocks.front());
                m_blocks.pop_front();
            }
            // Runs without the lock, so a block may post to its own queue; the new block joins the
            // end of the list and this loop reaches it later.
            block();
        }
    }

    std::mutex m_mutex;
    std::deque<dispatch_block_t> m_blocks;
    bool m_draining = false;
};

} // namespace

void DispatchQueue::after(nv::TimePoint when, dispatch_block_t block)
{
    // The timer's action only passes the block on, so a slow block does not hold up the timer
    // thread. The closure can move the block out because a zero interval means a single fire.
    nv::detail::scheduleBackgroundTimer(when, nv::Duration::zero(), nv::Duration::zero(),
                                        [queue = shared_from_this(), block = std::move(block)]() mutable {
                                            queue->async(std::move(block));
                                        });
}

dispatch_queue_t dispatch_get_main_queue()
{
    static const dispatch_queue_t queue = std::make_shared<MainQueue>();
    return queue;
}

dispatch_queue_t dispatch_get_global_queue(long, unsigned long)
{
    static const dispatch_queue_t queue = std::make_shared<ConcurrentQueue>("global");
    return queue;
}

dispatch_queue_t dispatch_queue_create(const char* label, dispatch_queue_attr_t attr)
{
    std::string name = label ? label : "";
    if (attr == DISPATCH_QUEUE_CONCURRENT)
        return std::make_shared<ConcurrentQueue>(std::move(name));
    return std::make_shared<SerialQueue>(std::move(name));
}

namespace nv {

TimePoint timePointFromDispatchTime(dispatch_time_t when)
{
    if (when == DISPATCH_TIME_NOW)
        return nv::now();
    if (when == DISPATCH_TIME_FOREVER)
        return TimePoint::max();
    return TimePoint(std::chrono::nanoseconds(when));
}

} // namespace nv

dispatch_time_t dispatch_time(dispatch_time_t when, std::int64_t delta)
{
    if (when == DISPATCH_TIME_FOREVER)
        return DISPATCH_TIME_FOREVER;
    auto base = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    nv::timePointFromDispatchTime(when).time_since_epoch()).count();
    std::int64_t result = base + delta;
    // With the clock at 2 s, a delta of -3 s gives -1 s, which becomes 1 ns: a time long past, not
    // a huge unsigned one.
    return result <= 0 ? 1 : static_cast<dispatch_time_t>(result); // 0 would read as "now"
}

void dispatch_async(const dispatch_queue_t& queue, dispatch_block_t block)
{
    if (queue && block)
        queue->async(std::move(block));
}

void dispatch_after(dispatch_time_t when, const dispatch_queue_t& queue, dispatch_block_t block)
{
    // A time of forever never comes, so the block is dropped here instead of sitting in a timer.
    if (queue && block && when != DISPATCH_TIME_FOREVER)
        queue->after(nv::timePointFromDispatchTime(when), std::move(block));
}
