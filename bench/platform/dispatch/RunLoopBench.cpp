// The cost of the run loop's idle turn: a loop that holds only a 10 ms repeating
// timer, as every process with a scene manager has for its whole life.

#include "platform/dispatch/NSRunLoop.h"
#include "platform/dispatch/NSTimer.h"
#include "tests/support/VirtualTime.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// The loop's own work per tick: the clock moves 10 ms, the turn fires the timer.
void IdleTurnFiringTheTenMillisecondTimer(benchmark::State& state)
{
    nv::test::VirtualTime time;
    NSRunLoop& loop = NSRunLoop::mainRunLoop();
    long ticks = 0;
    auto tick = NSTimer::scheduledTimer(0.01, true, [&](NSTimer*) { ++ticks; });
    for (auto _ : state) {
        time.clock().advance(10ms);
        loop.runOnce(NSRunLoop::Wait::No);
    }
    tick->invalidate();
    if (ticks != state.iterations())
        state.SkipWithError("the timer did not fire once per turn");
}
BENCHMARK(IdleTurnFiringTheTenMillisecondTimer);

// A turn that finds nothing due.
void IdleTurnWithNothingDue(benchmark::State& state)
{
    nv::test::VirtualTime time;
    NSRunLoop& loop = NSRunLoop::mainRunLoop();
    auto tick = NSTimer::scheduledTimer(0.01, true, [](NSTimer*) {});
    for (auto _ : state)
        loop.runOnce(NSRunLoop::Wait::No);
    tick->invalidate();
}
BENCHMARK(IdleTurnWithNothingDue);

// The real thing: the main loop sleeping in poll between ticks of a real 10 ms timer.
// CPU time is the whole process's, kernel included, per tick.
void RealTenMillisecondTickCpuTime(benchmark::State& state)
{
    NSRunLoop& loop = NSRunLoop::mainRunLoop();
    long ticks = 0;
    long turns = 0;
    auto tick = NSTimer::scheduledTimer(0.01, true, [&](NSTimer*) { ++ticks; });
    for (auto _ : state) {
        const long before = ticks;
        while (ticks == before) {
            loop.runOnce(NSRunLoop::Wait::ForWork);
            ++turns;
        }
    }
    tick->invalidate();
    state.counters["turns_per_tick"] = static_cast<double>(turns) / static_cast<double>(state.iterations());
}
BENCHMARK(RealTenMillisecondTickCpuTime)->Iterations(200)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
