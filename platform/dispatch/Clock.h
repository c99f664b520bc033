#pragma once
// The process's clock. Everything that reads time (timers, delays, animations, media
// players) reads nv::now(), so a test can install a virtual clock and move time
// explicitly. Time points are on the monotonic steady clock's scale; a virtual clock
// starts where the current clock is, so pending timers keep their meaning.

#include <atomic>
#include <chrono>
#include <memory>

namespace nv {

using Duration = std::chrono::steady_clock::duration;
using TimePoint = std::chrono::steady_clock::time_point;

// Converts seconds as the platform writes them (0.01, 0.25) into a Duration.
constexpr Duration seconds(double s)
{
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(s));
}

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    // A virtual clock moves only when told; waits for time then wait for that.
    virtual bool isVirtual() const = 0;
};

class RealClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    bool isVirtual() const override { return false; }
};

class VirtualClock final : public Clock {
public:
    VirtualClock(); // starts at the current process time
    explicit VirtualClock(TimePoint start) : m_now(start) {}

    TimePoint now() const override { return m_now.load(); }
    bool isVirtual() const override { return true; }

    // Moves time forward (never back) and wakes every run loop and timer thread.
    void advance(Duration by);
    void advanceTo(TimePoint t);

private:
    std::atomic<TimePoint> m_now;
};

// Installs the process's clock; nullptr restores the real clock. A replaced clock is
// kept alive, as other threads may still be reading it.
void setClock(std::shared_ptr<Clock> clock);
Clock& clock();
inline TimePoint now() { return clock().now(); }

} // namespace nv
