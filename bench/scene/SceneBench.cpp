// The scene manager's hot paths: a build call on an unchanged slot (hooks call it from
// layout passes), the 10 ms loop tick idle and busy, and a real build of a board with a
// video, a 1 MB JPEG picture and ten labels against decoding that JPEG alone.

#include "bench/scene/SceneBenchFixture.h"

#include "platform/foundation/Base64.h"
#include "platform/graphics/UIImage.h"
#include "platform/ui/UIView.h"
#include "scene/OrloModelManager.h"
#include "tests/support/NoisyJpeg.h"

#include <benchmark/benchmark.h>


namespace {

using nv::bench::BenchDevice;

std::shared_ptr<UIView> hostView() { return UIView::create<UIView>(CGRectMake(0, 0, 390, 844)); }

void BM_UnchangedSlotBuildCall(benchmark::State& state)
{
    // Declared first because it sets the device root that the stored board depends on. It is also
    // destroyed last, so the folder is removed only after the manager and host are gone.
    BenchDevice device;
    BenchDevice::apply(UIBoardSlotHome, {BenchDevice::item("文字", 0, 0, 100, 40)});
    auto manager = OrloModelManager::create();
    const auto host = hostView();
    const std::string home(nivora::screenSlot(UIBoardSlotHome).identifier);
    // This untimed call does the real build, so every timed call below finds the slot already
    // built from the same board.
    manager->addModelViewToSuperView(host, home);
    for (auto _ : state)
        benchmark::DoNotOptimize(manager->addModelViewToSuperView(host, home));
}
BENCHMARK(BM_UnchangedSlotBuildCall);

void BM_LoopTickWithNothingPlaying(benchmark::State& state)
{
    BenchDevice device;
    // No slot is built on this manager, so the tick has no board to look after.
    auto manager = OrloModelManager::create();
    for (auto _ : state)
        manager->observerPlayEnd();
}
BENCHMARK(BM_LoopTickWithNothingPlaying);

void BM_LoopTickSixSlotsOfThreePlayers(benchmark::State& state)
{
    BenchDevice device;
    const std::string url = device.install(nv::bench::fixtureClip("three-seconds.mp4"), "/var/mobile/Media/clip.mp4");
    std::vector<std::shared_ptr<UIBoardItemModel>> videos;
    // Three separate items share one clip, so each slot built from this board gets three videos
    // while the file is installed once.
    for (int i = 0; i < 3; ++i) {
        auto video = BenchDevice::item("视频", 0, 0, 390, 844);
        video->videoUrl = url;
        videos.push_back(video);
    }
    BenchDevice::apply(UIBoardSlotAll, videos);
    auto manager = OrloModelManager::create();
    // Holds the host views until the timed loop is over, so the result does not depend on whether
    // the manager keeps them alive.
    std::vector<std::shared_ptr<UIView>> hosts;
    for (const auto& slot : nivora::kScreenSlots) {
        hosts.push_back(hostView());
        manager->addModelViewToSuperView(hosts.back(), std::string(slot.identifier));
    }
    // Finishes background work first and then whatever is due on the virtual clock, so that
    // leftover setup does not run into the measurement. The timed loop never advances that clock,
    // so the ticks come with no playback time passing between them.
    device.time.drainBackgroundQueues();
    device.time.runUntilIdle();
    for (auto _ : state)
        manager->observerPlayEnd();
}
BENCHMARK(BM_LoopTickSixSlotsOfThreePlayers);

void BM_DecodeMegabyteJpeg(benchmark::State& state)
{
    // Made once outside the loop, so only decoding is timed. The jpeg_bytes counter reports its
    // real size.
    const auto jpeg = nv::test::megabyteJpeg();
    for (auto _ : state)
        benchmark::DoNotOptimize(UIImage::imageWithData(jpeg));
    state.counters["jpeg_bytes"] = double(jpeg.size());
}
BENCHMARK(BM_DecodeMegabyteJpeg)->Unit(benchmark::kMillisecond);

void BM_BuildBoardOfVideoPictureAndTenLabels(benchmark::State& state)
{
    BenchDevice device;
    auto video = BenchDevice::item("视频", 0, 0, 390, 844);
    video->videoUrl = device.install(nv::bench::fixtureClip("three-seconds.mp4"), "/var/mobile/Media/clip.mp4");
    auto picture = BenchDevice::item("图片", 20, 100, 350, 260);
    // Base64 turns 3 bytes into 4 characters, so the text is about a third larger than the JPEG,
    // plus the line breaks. Decoding it is a cost of the build that BM_DecodeMegabyteJpeg does not
    // have.
    picture->imageBase64Str = nv::base64::encode(nv::test::megabyteJpeg(), nv::base64::LineBreaks::Every64Characters);
    std::vector<std::shared_ptr<UIBoardItemModel>> items{video, picture};
    for (int i = 0; i < 10; ++i) {
        // The labels start at y = 400, below the picture, which ends at 360. They are 40 points
        // apart and 36 high, so the last spans 760 to 796 and still fits the 844-point host.
        auto label = BenchDevice::item("文字", 20, 400 + i * 40, 350, 36);
        label->text = "第" + std::to_string(i + 1) + "行：你好，世界";
        label->fontSize = "16";
        items.push_back(label);
    }
    // The call slot is rebuilt on every call, so each iteration is a whole build.
    BenchDevice::apply(UIBoardSlotCall, items);
    auto manager = OrloModelManager::create();
    const auto host = hostView();
    const std::string call(nivora::screenSlot(UIBoardSlotCall).identifier);
    // No build comes before the loop, so the first iteration fills an empty host and later ones
    // replace an existing scene. Background queues are not drained here: work still waiting in
    // them is left to the device's destructor and is not timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(manager->addModelViewToSuperView(host, call));
}
BENCHMARK(BM_BuildBoardOfVideoPictureAndTenLabels)->Unit(benchmark::kMillisecond);

} // namespace
