#pragma once
// Queues of blocks. The main queue runs its blocks on the main run loop, one per
// turn's work in posting order. The global queues run blocks on background worker
// threads, concurrently. A queue from dispatch_queue_create is serial: its blocks
// run one after another, in order, on worker threads.
//
// Times are nanoseconds on nv::now()'s scale: dispatch_time(DISPATCH_TIME_NOW, 0.5 *
// NSEC_PER_SEC) is half a second from now, on the virtual clock in tests.

#include "platform/dispatch/Clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

using dispatch_block_t = std::function<void()>;
using dispatch_time_t = std::uint64_t;

inline constexpr dispatch_time_t DISPATCH_TIME_NOW = 0;
inline constexpr dispatch_time_t DISPATCH_TIME_FOREVER = ~0ull;
inline constexpr std::uint64_t NSEC_PER_SEC = 1000000000ull;
inline constexpr std::uint64_t NSEC_PER_MSEC = 1000000ull;
inline constexpr std::uint64_t NSEC_PER_USEC = 1000ull;

inline constexpr long DISPATCH_QUEUE_PRIORITY_HIGH = 2;
inline constexpr long DISPATCH_QUEUE_PRIORITY_DEFAULT = 0;
inline constexpr long DISPATCH_QUEUE_PRIORITY_LOW = -2;
inline constexpr long DISPATCH_QUEUE_PRIORITY_BACKGROUND = -32768;

class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
public:
    virtual ~DispatchQueue() = default;
    const std::string& label() const { return m_label; }

    virtual void async(dispatch_block_t block) = 0;
    // Background queues wait on the timer thread, the main queue on the main run loop.
    virtual void after(nv::TimePoint when, dispatch_block_t block);

protected:
    explicit DispatchQueue(std::string label) : m_label(std::move(label)) {}

private:
    std::string m_label;
};

using dispatch_queue_t = std::shared_ptr<DispatchQueue>;

enum class DispatchQueueKind { Serial, Concurrent };
using dispatch_queue_attr_t = DispatchQueueKind;
inline constexpr dispatch_queue_attr_t DISPATCH_QUEUE_SERIAL = DispatchQueueKind::Serial;
inline constexpr dispatch_queue_attr_t DISPATCH_QUEUE_CONCURRENT = DispatchQueueKind::Concurrent;

dispatch_queue_t dispatch_get_main_queue();
// Every priority shares one pool of worker threads; `flags` is reserved (0).
dispatch_queue_t dispatch_get_global_queue(long priority, unsigned long flags);
dispatch_queue_t dispatch_queue_create(const char* label, dispatch_queue_attr_t attr);

// `when` plus `delta` nanoseconds; DISPATCH_TIME_NOW stands for nv::now().
dispatch_time_t dispatch_time(dispatch_time_t when, std::int64_t delta);

void dispatch_async(const dispatch_queue_t& queue, dispatch_block_t block);
void dispatch_after(dispatch_time_t when, const dispatch_queue_t& queue, dispatch_block_t block);

namespace nv {
// dispatch_time_t <-> the clock's time points.
TimePoint timePointFromDispatchTime(dispatch_time_t when);
} // namespace nv
