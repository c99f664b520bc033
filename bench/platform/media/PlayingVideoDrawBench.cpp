// The CPU cost of keeping one playing video on screen at 30 frames per second: a
// 1080 x 1920 H.264 clip playing on the run loop clock, its player layer drawn by
// the renderer aspect-fill at 390 x 844 points, scale 3, once every 1/30 s. CPU time counts every thread
// (the decoder's too); "cpu_percent_at_30fps" is the share of one core that
// drawing at 30 frames per second takes.

#include "bench/platform/media/BenchClips.h"
#include "platform/foundation/DeviceFileSystem.h"
#include "platform/ui/Renderer.h"
#include "platform/media/AVPlayerLayer.h"
#include "tests/support/VirtualTime.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void DrawPlayingVideoAt30fps(benchmark::State& state)
{
    const auto clip = nv::bench::h264Clip(1080, 1920, 10);
    nv::devicefs::setRoot(clip.parent_path());
    nv::test::VirtualTime time;
    auto player = AVPlayer::playerWithURL(NSURL::fileURLWithPath("/" + clip.filename().string()));
    time.runUntilIdle();
    if (player->currentItem()->status() != AVPlayerItemStatusReadyToPlay) {
        state.SkipWithError(player->currentItem()->errorMessage().c_str());
        return;
    }
    cairo_surface_t* screen = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1170, 2532);
    auto layer = AVPlayerLayer::playerLayerWithPlayer(player);
    layer->setVideoGravity(AVLayerVideoGravityResizeAspectFill);
    layer->setFrame(CGRectMake(0, 0, 390, 844));
    player->play();
    const auto frameInterval = std::chrono::nanoseconds(1000000000 / 30);
    const double cpuStart = processCpuSeconds();
    int64_t frames = 0;
    for (auto _ : state) {
        time.runFor(frameInterval);
        if (player->rate() == 0.0f) { // looped like the scene's tick does
            player->seekToTime(kCMTimeZero);
            player->play();
        }
        cairo_t* cr = cairo_create(screen);
        cairo_scale(cr, 3, 3);
        nv::render::drawLayer(cr, *layer, time.now());
        cairo_destroy(cr);
        ++frames;
    }
    const double cpuPerFrame = (processCpuSeconds() - cpuStart) / static_cast<double>(frames);
    state.counters["cpu_ms_per_frame"] = cpuPerFrame * 1e3;
    state.counters["cpu_percent_at_30fps"] = cpuPerFrame * 30 * 100;
    cairo_surface_destroy(screen);
}
BENCHMARK(DrawPlayingVideoAt30fps)->Unit(benchmark::kMillisecond)->Iterations(300)->MeasureProcessCPUTime();

} // namespace
