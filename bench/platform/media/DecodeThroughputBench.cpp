// Decoding a 1080p H.264 clip through the player's frame path (decode, then convert
// every picture to the renderer's BGRA pixels) against the ffmpeg command decoding
// the same clip to nowhere, both in the same run. The "ratio" counter is our
// pictures per second divided by ffmpeg's: 1.0 means as fast as ffmpeg.

#include "bench/platform/media/BenchClips.h"
#include "platform/media/ffmpeg/VideoFrameSource.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kSeconds = 10;
constexpr int kFramesPerSecond = 30;

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Returns the pictures per second of one pass through the clip; `convert` also turns
// each picture into BGRA pixels at full size, as drawing it would.
double framePathRate(const std::filesystem::path& clip, bool convert)
{
    const auto start = std::chrono::steady_clock::now();
    auto container = nv::media::openMediaContainer(clip);
    auto source = nv::media::VideoFrameSource::open(std::move(container).value());
    if (!source)
        throw std::runtime_error(source.error().message);
    const int width = (*source)->info().width;
    const int height = (*source)->info().height;
    const int frames = kSeconds * kFramesPerSecond;
    for (int frame = 0; frame < frames; ++frame) {
        const CMTime time = CMTimeMake(frame, kFramesPerSecond);
        auto picture = (*source)->frameAt(time, convert ? nv::media::PictureWindow::whole(width, height) : nv::media::PictureWindow::whole(2, 2));
        benchmark::DoNotOptimize(picture);
    }
    return frames / secondsSince(start);
}

double ffmpegRate(const std::filesystem::path& clip)
{
    const std::string command = "ffmpeg -hide_banner -loglevel error -i '" + clip.string() + "' -f null -";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("ffmpeg failed: " + command);
    return kSeconds * kFramesPerSecond / secondsSince(start);
}

void DecodeThroughput1080pAgainstFfmpeg(benchmark::State& state)
{
    const auto clip = nv::bench::h264Clip(1920, 1080, kSeconds);
    const bool convert = state.range(0) != 0;
    double ours = 0;
    double theirs = 0;
    for (auto _ : state) {
        theirs += ffmpegRate(clip);
        ours += framePathRate(clip, convert);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["ours_fps"] = ours / runs;
    state.counters["ffmpeg_fps"] = theirs / runs;
    state.counters["ratio"] = ours / theirs;
    state.SetLabel(convert ? "decode + BGRA 1920x1080" : "decode + 2x2 thumbnail");
}
BENCHMARK(DecodeThroughput1080pAgainstFfmpeg)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
