// Peak memory of a built home scene whose 1080p video plays and is drawn at 30 frames
// a second for two seconds: the process's peak resident size before and after.
// Run on its own, since the peak is the whole process's.

#include "bench/platform/media/BenchClips.h"
#include "bench/scene/SceneBenchFixture.h"

#include "platform/ui/Renderer.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "scene/OrloModelManager.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace std::chrono_literals;
using nv::bench::BenchDevice;

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

void BM_PlayingHomeSceneWith1080pVideo(benchmark::State& state)
{
    const auto clip = nv::bench::h264Clip(1920, 1080, 4);
    BenchDevice device;
    auto video = BenchDevice::item("视频", 0, 0, 390, 844);
    video->videoUrl = device.install(clip, "/var/mobile/Media/clip.mp4");
    BenchDevice::apply(UIBoardSlotHome, {video});

    const double before = peakResidentMegabytes();
    for (auto _ : state) {
        auto window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
        auto controller = objc::make<UIViewController>();
        window->setRootViewController(controller);
        auto manager = OrloModelManager::create();
        manager->addModelViewToSuperView(controller->view(), std::string(nivora::screenSlot(UIBoardSlotHome).identifier));
        device.time.drainBackgroundQueues();
        device.time.runUntilIdle();
        for (int frame = 0; frame < 60; ++frame) {
            device.time.runFor(33ms);
            benchmark::DoNotOptimize(nv::render::renderWindow(*window, 3, device.time.now()));
        }
    }
    state.counters["peak_rss_before_MB"] = before;
    state.counters["peak_rss_after_MB"] = peakResidentMegabytes();
}
BENCHMARK(BM_PlayingHomeSceneWith1080pVideo)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
