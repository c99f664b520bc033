#pragma once
// The process's clock. Everything that reads time (timers, delays, animations, media
// players) reads nv::now(), so a test can install a virtual clock and move time
// explicitly. Time points are on the monotonic steady clock's scale; a virtual clock
// starts where the current clock is, so pending timers keep their meaning.

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

namespace nv {

using Duration = std::chrono::steady_clock::duration;
using TimePoint = std::chrono::steady_clock::time_point;

// Converts seconds as the platform writes them (0.01, 0.25) into a Duration.
constexpr Duration seconds(double s)
{
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(s));
}

// How long, in real time, a thread waiting for a time point may sleep before it
// looks at the time again. Zero: the time point has come, and the waiter acts on it.
// No budget: sleep until woken, because time moves only when the clock's driver
// moves it (and wakes every waiter when it does).
using WaitBudget = std::optional<std::chrono::nanoseconds>;

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    virtual WaitBudget waitBudget(TimePoint deadline) const = 0;
};

class RealClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    // The time left until `deadline`, zero once it has passed.
    WaitBudget waitBudget(TimePoint deadline) const override;
};

class VirtualClock final : public Clock {
public:
    VirtualClock(); // starts at the current process time
    explicit VirtualClock(TimePoint start) : m_now(start) {}

    TimePoint now() const override { return m_now.load(); }
    // Always "until woken", even for a time point already passed: a waiter never acts
    // on virtual time by itself; the clock's driver runs what falls due.
    WaitBudget waitBudget(TimePoint) const override { return std::nullopt; }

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
