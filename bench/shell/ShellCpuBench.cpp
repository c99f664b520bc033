// What the shell extension costs the shell: the shell process's CPU time per second
// of a booted device on the real clock, unlocked on the home screen, measured from the
// process's own accounting over a few seconds. Three devices:
//   0  without the extension;
//   1  with the extension and its master switch off (its hooks and its idle loop tick);
//   2  with the extension and a full-screen 1080p video board playing on the home screen.
// The counter shell_cpu_percent is the shell's CPU time as a share of one core.

#include "bench/shell/HomeVideoDevice.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

constexpr auto kMeasured = std::chrono::seconds(5);

void ShellCpu(benchmark::State& state)
{
    nv::bench::HomeVideoDevice device(static_cast<int>(state.range(0)));
    const double ticksPerSecond = static_cast<double>(::sysconf(_SC_CLK_TCK));
    double percent = 0;
    for (auto _ : state) {
        const long before = nv::bench::cpuTicks(device.shell());
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(kMeasured);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        percent = 100.0 * (nv::bench::cpuTicks(device.shell()) - before) / ticksPerSecond / seconds;
    }
    state.counters["shell_cpu_percent"] = percent;
}

} // namespace

BENCHMARK(ShellCpu)->ArgName("setup")->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
