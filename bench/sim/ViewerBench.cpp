// The device's live window (device view) on a headless X server, over a device on
// the real clock unlocked on the home screen, for a few seconds each:
//   setup 2: the shell extension plays a full-screen 1080p video board on the home
//            screen, at scale 1 and 2;
//   setup 0: nothing moves (the window should sleep).
// Counters: frames_per_second the window showed (frames that changed it);
// viewer_cpu_percent, this process's CPU time (the window: its frame requests, pixel
// copies and presentation) as a share of one core; shell_cpu_percent and
// supervisor_cpu_percent, the device's side (decoding and drawing the board, composing
// the layers).

#include "bench/shell/HomeVideoDevice.h"
#include "sim/control/ControlClient.h"
#include "sim/viewer/LiveWindow.h"
#include "tests/support/XDisplay.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <iostream>

namespace {

constexpr auto kMeasured = std::chrono::seconds(5);

double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void LiveWindow(benchmark::State& state)
{
    nv::test::XDisplay display;
    if (!display.ready()) {
        state.SkipWithError(display.error().c_str());
        return;
    }
    nv::bench::HomeVideoDevice device(static_cast<int>(state.range(0)));
    nv::devicefs::setRoot(device.root());
    auto client = nv::sim::ControlClient::connect();
    if (!client) {
        state.SkipWithError(client.error().message.c_str());
        return;
    }
    const pid_t supervisor = nv::bench::pidIn(device.root() / "var/run/nivora/supervisor.pid");
    const double ticksPerSecond = static_cast<double>(::sysconf(_SC_CLK_TCK));
    nv::sim::LiveWindowOptions options;
    options.scale = static_cast<double>(state.range(1));
    options.closeAfter = kMeasured;
    nv::sim::LiveWindowCounts counts;
    double seconds = 0, viewerCpu = 0, shellTicks = 0, supervisorTicks = 0;
    for (auto _ : state) {
        const double cpuBefore = cpuSeconds();
        const long shellBefore = nv::bench::cpuTicks(device.shell());
        const long supervisorBefore = nv::bench::cpuTicks(supervisor);
        const auto start = std::chrono::steady_clock::now();
        auto shown = nv::sim::runLiveWindow(*client, options, std::cerr);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!shown) {
            state.SkipWithError(shown.error().message.c_str());
            return;
        }
        counts = *shown;
        viewerCpu = cpuSeconds() - cpuBefore;
        shellTicks = static_cast<double>(nv::bench::cpuTicks(device.shell()) - shellBefore);
        supervisorTicks = static_cast<double>(nv::bench::cpuTicks(supervisor) - supervisorBefore);
    }
    state.counters["frames_per_second"] = static_cast<double>(counts.framesShown) / seconds;
    state.counters["frames_asked_per_second"] = static_cast<double>(counts.framesAsked) / seconds;
    state.counters["viewer_cpu_percent"] = 100 * viewerCpu / seconds;
    state.counters["shell_cpu_percent"] = 100 * shellTicks / ticksPerSecond / seconds;
    state.counters["supervisor_cpu_percent"] = 100 * supervisorTicks / ticksPerSecond / seconds;
}

} // namespace

BENCHMARK(LiveWindow)
    ->ArgNames({"setup", "scale"})
    ->Args({2, 1})
    ->Args({2, 2})
    ->Args({0, 2})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();
