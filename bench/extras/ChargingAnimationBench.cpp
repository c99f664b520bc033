// The charging animation's cost in the shell: the CPU time of one whole animation
// (the sweep, the 30-step count on its background timer, the fade at 3 s) on the
// virtual clock, and the frame rate of drawing the screen with the charging window
// and its blur at scale 3 (1170 x 2532 pixels) over a picture, mid-sweep.

#include "extras/MMBatteryManager.h"
#include "extras/MMWirelessBatteryWindow.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScreen.h"
#include "tests/support/DeviceFolder.h"
#include "tests/support/GradientPicture.h"
#include "tests/support/VirtualTime.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void BM_OneChargingAnimation(benchmark::State& state)
{
    nv::test::DeviceFolder device;
    nv::test::VirtualTime time;
    MMBatteryManager::shared(); // the window is made once and kept between animations
    for (auto _ : state) {
        MMBatteryManager& manager = MMBatteryManager::shared();
        manager.setProgress(0.81, true, true);
        manager.show();
        time.runFor(nv::seconds(3.3));
    }
    MMBatteryManager::releaseManager();
}
BENCHMARK(BM_OneChargingAnimation)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_DrawTheChargingWindowWithItsBlurAtScale3(benchmark::State& state)
{
    nv::test::DeviceFolder device;
    nv::test::VirtualTime time;
    auto below = UIView::create<UIWindow>(UIScreen::mainScreen()->bounds());
    auto picture = UIView::create<UIImageView>(below->bounds());
    picture->setImage(nv::test::gradientPicture(1170, 2532));
    below->addSubview(picture);
    below->makeKeyAndVisible();
    MMBatteryManager& manager = MMBatteryManager::shared();
    manager.setProgress(0.5, true, false);
    time.runFor(nv::seconds(0.5)); // mid-sweep
    for (auto _ : state) {
        auto frame = nv::render::renderScreen(3, time.now());
        benchmark::DoNotOptimize(frame.get());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    MMBatteryManager::releaseManager();
}
BENCHMARK(BM_DrawTheChargingWindowWithItsBlurAtScale3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
