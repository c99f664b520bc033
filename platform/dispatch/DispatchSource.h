#pragma once
// Dispatch timer sources: a handler run on a queue from a start time, then every
// interval (DISPATCH_TIME_FOREVER: once), each fire allowed up to `leeway` late. A
// source starts suspended; dispatch_resume starts it and dispatch_suspend pauses it,
// counted: it runs only while resumes balance suspends plus the initial one. A
// resume without a matching suspend is refused and reported in the system log.
// A repeating source keeps to its grid: after a late fire or a suspension it fires
// once, then at the next grid point. Fires that come while the handler is still
// queued or running are merged into its next run (dispatch_source_get_data).

#include "platform/dispatch/DispatchQueue.h"
#include "platform/dispatch/TimerList.h"

#include <cstdint>
#include <memory>
#include <mutex>

struct DispatchSourceType {
    const char* name;
};
using dispatch_source_type_t = const DispatchSourceType*;
extern const dispatch_source_type_t DISPATCH_SOURCE_TYPE_TIMER;

class DispatchSource : public std::enable_shared_from_this<DispatchSource> {
public:
    explicit DispatchSource(dispatch_queue_t queue);

    void setTimer(nv::TimePoint start, nv::Duration interval, nv::Duration leeway);
    void setEventHandler(dispatch_block_t handler);
    void cancel();
    bool isCancelled() const;
    void suspend();
    bool resume();
    unsigned long data() const;

private:
    void armLocked();
    void disarmLocked();
    void fire(unsigned long arming);
    void runHandler();

    mutable std::mutex m_mutex;
    const dispatch_queue_t m_queue;
    const bool m_onMainQueue;
    std::shared_ptr<const dispatch_block_t> m_handler;
    bool m_timerSet = false;
    nv::TimePoint m_nextDeadline{};
    nv::Duration m_interval{};
    nv::Duration m_leeway{};
    int m_suspendCount = 1; // created suspended
    bool m_cancelled = false;
    std::shared_ptr<nv::TimerRecord> m_timer;
    unsigned long m_arming = 0; // tells a fire of the current timer from a late one of a replaced timer
    unsigned long m_pendingFires = 0;
    bool m_handlerQueued = false;
    unsigned long m_data = 0;
};

using dispatch_source_t = std::shared_ptr<DispatchSource>;

// Only DISPATCH_SOURCE_TYPE_TIMER; nullptr for another type or a null queue.
dispatch_source_t dispatch_source_create(dispatch_source_type_t type, std::uintptr_t handle, unsigned long mask,
                                         const dispatch_queue_t& queue);
// `start` as from dispatch_time; `interval` and `leeway` in nanoseconds.
void dispatch_source_set_timer(const dispatch_source_t& source, dispatch_time_t start, std::uint64_t interval,
                               std::uint64_t leeway);
void dispatch_source_set_event_handler(const dispatch_source_t& source, dispatch_block_t handler);
void dispatch_source_cancel(const dispatch_source_t& source);
long dispatch_source_testcancel(const dispatch_source_t& source);
unsigned long dispatch_source_get_data(const dispatch_source_t& source);
void dispatch_suspend(const dispatch_source_t& source);
// False, with a line in the system log, when the source was not suspended.
bool dispatch_resume(const dispatch_source_t& source);
