// The CPU cost of keeping one playing video on screen at 30 frames per second: a
// 10-second 1080p H.264 clip playing on the run loop clock, its player layer drawn by
// the renderer aspect-fill at 390 x 844 points, scale 3 (1170 x 2532 pixels), once
// every 1/30 s, for as many frames as the clip has. Three clips: one stored portrait,
// one landscape (aspect-fill crops most of it away) and a phone's portrait clip
// stored sideways and shown turned. CPU time counts every thread (the decoder's too):
// "cpu_ms_per_frame" is drawing's, "decode_cpu_ms_per_frame" that of decoding the
// same pictures alone, and "times_decode" the first over the second.

#include "bench/platform/media/BenchClips.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/ui/Renderer.h"
#include "platform/media/AVPlayerLayer.h"
#include "platform/media/ffmpeg/VideoDecoder.h"
#include "tests/support/VirtualTime.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

constexpr int kSeconds = 10;
constexpr int kFramesPerSecond = 30;

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

std::filesystem::path clipFor(int64_t kind)
{
    switch (kind) {
    case 0: return nv::bench::h264Clip(1080, 1920, kSeconds);
    case 1: return nv::bench::h264Clip(1920, 1080, kSeconds);
    default: return nv::bench::h264Clip(1920, 1080, kSeconds, 270);
    }
}

// CPU seconds per picture of decoding the clip's pictures and nothing else.
double decodeCpuSecondsPerPicture(const std::filesystem::path& clip)
{
    auto decoder = nv::media::VideoDecoder::open(nv::media::openMediaContainer(clip).value());
    if (!decoder)
        throw std::runtime_error(decoder.error().message);
    nv::media::FramePtr picture(av_frame_alloc());
    const double start = processCpuSeconds();
    int pictures = 0;
    while ((*decoder)->decodeNext(*picture).valueOr(nv::media::DecodeOutcome::EndOfStream) == nv::media::DecodeOutcome::Picture) {
        av_frame_unref(picture.get());
        ++pictures;
    }
    return (processCpuSeconds() - start) / pictures;
}

void DrawPlayingVideoAt30fps(benchmark::State& state)
{
    const auto clip = clipFor(state.range(0));
    const double decodeCpu = decodeCpuSecondsPerPicture(clip);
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
    const auto frameInterval = std::chrono::nanoseconds(1000000000 / kFramesPerSecond);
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
    state.counters["cpu_percent_at_30fps"] = cpuPerFrame * kFramesPerSecond * 100;
    state.counters["decode_cpu_ms_per_frame"] = decodeCpu * 1e3;
    state.counters["times_decode"] = cpuPerFrame / decodeCpu;
    const auto info = player->currentItem();
    state.SetLabel(std::to_string(info->presentationWidth()) + "x" + std::to_string(info->presentationHeight())
        + (state.range(0) == 2 ? " stored turned" : ""));
    cairo_surface_destroy(screen);
}
BENCHMARK(DrawPlayingVideoAt30fps)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)
    ->Iterations(kSeconds * kFramesPerSecond)->MeasureProcessCPUTime();

} // namespace
