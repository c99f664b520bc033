/*
 * Turns an interval and a block into a record in a run loop's timer list. The record's action
 * holds the timer strongly while the timer holds the record only weakly, so a scheduled timer
 * lives as long as its record and the two form no ownership cycle. The mutex guards the loop and
 * record pair that scheduling writes and invalidation reads.
 */
#include "platform/dispatch/NSTimer.h"

#include <algorithm>

namespace {

// The platform's floor for a repeating interval; it keeps a zero interval from
// firing on every turn.
constexpr NSTimeInterval kMinimumRepeatInterval = 0.0001;

} // namespace

std::shared_ptr<NSTimer> NSTimer::scheduledTimer(NSTimeInterval interval, bool repeats, Block block)
{
    auto created = timer(interval, repeats, std::move(block));
    NSRunLoop::currentRunLoop().addTimer(created);
    return created;
}

std::shared_ptr<NSTimer> NSTimer::timer(NSTimeInterval interval, bool repeats, Block block)
{
    return objc::make<NSTimer>(interval, repeats, std::move(block));
}

// A repeating 0 becomes 0.0001 s, because a record with interval zero fires once; a one-shot -2
// becomes 0.
NSTimer::NSTimer(NSTimeInterval interval, bool repeats, Block block)
    : m_interval(repeats ? std::max(interval, kMinimumRepeatInterval) : std::max(interval, 0.0))
    , m_repeats(repeats)
    , m_block(std::move(block))
{
}

void NSTimer::scheduleOn(NSRunLoop& loop)
{
    std::lock_guard lock(m_mutex);
    if (!m_valid.load() || m_loop)
        return; // invalid, or already on a loop
    auto self = std::static_pointer_cast<NSTimer>(shared_from_this());
    const nv::Duration interval = nv::seconds(m_interval);
    m_loop = &loop;
    m_record = loop.scheduleTimer(nv::now() + interval, m_repeats ? interval : nv::Duration::zero(),
                                  nv::seconds(m_tolerance), [self] {
                                      // Cleared before the block runs, so a one-shot's block
                                      // already sees isValid() false.
                                      if (!self->m_repeats)
                                          self->m_valid.store(false);
                                      self->m_block(self.get());
                                  });
}

void NSTimer::invalidate()
{
    // Copied out under the lock, so cancelTimer runs with this mutex free.
    std::shared_ptr<nv::TimerRecord> record;
    NSRunLoop* loop;
    {
        std::lock_guard lock(m_mutex);
        m_valid.store(false);
        record = m_record.lock();
        loop = m_loop;
    }
    if (loop)
        loop->cancelTimer(record);
}
