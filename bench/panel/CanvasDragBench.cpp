// Dragging a text item across the editor's canvas over a playing phone video and a
// megabyte picture: one frame is a finger move (the item follows by its transform)
// and the canvas drawn at scale 3, as the screen shows it 60 times a second. The
// canvas's views must survive the moves: a rebuild per move stops the benchmark.

#include "bench/platform/media/BenchClips.h"

#include "model/UIToolManager.h"
#include "panel/PanelClasses.h"
#include "panel/editor/BoardManager.h"
#include "panel/editor/UIBoardViewController.h"
#include "platform/foundation/Base64.h"
#include "platform/media/AVPlayer.h"
#include "platform/media/AVPlayerLayer.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TouchDelivery.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/DeviceFolder.h"
#include "tests/support/NoisyJpeg.h"
#include "tests/support/VirtualTime.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

constexpr int kFrames = 300; // five seconds of the ten-second video, so it plays throughout
constexpr CGFloat kCanvasWidth = 220, kCanvasHeight = 220 * 844.0 / 390;

void BM_DraggingAnItemAcrossTheCanvasAtScale3(benchmark::State& state)
{
    nv::test::DeviceFolder folder;
    nv::test::VirtualTime time;
    nivora::panel::registerPanelClasses();
    const std::string clip = "/var/mobile/Media/DCIM/100APPLE/IMG_0001.MP4";
    std::filesystem::create_directories(nv::devicefs::resolve(clip).parent_path());
    std::filesystem::copy_file(nv::bench::h264Clip(1080, 1920, 10), nv::devicefs::resolve(clip));

    auto board = std::make_shared<UIBoardModel>();
    board->alpha = "1.0";
    auto video = UIBoardViewController::newItem("视频");
    video->w = "390";
    video->h = "844";
    video->videoUrl = "file://" + clip;
    auto picture = UIBoardViewController::newItem("图片");
    picture->y = "300";
    picture->w = "390";
    picture->h = "300";
    picture->imageBase64Str = nv::base64::encode(nv::test::megabyteJpeg(), nv::base64::LineBreaks::Every64Characters);
    auto text = UIBoardViewController::newItem("文字");
    board->items = {video, picture, text};

    auto window = UIView::create<UIWindow>(CGRectMake(0, 0, kCanvasWidth, kCanvasHeight));
    window->makeKeyAndVisible();
    auto canvas = BoardManager::shared();
    canvas->initBoardViewWithSuperView(window, CGRectMake(0, 0, kCanvasWidth, kCanvasHeight));
    canvas->boardModel = board;
    canvas->reloadBoardModel();
    time.drainBackgroundQueues();
    time.runFor(std::chrono::milliseconds(100));
    const auto views = canvas->boardView()->subviews();
    std::shared_ptr<AVPlayer> player;
    for (const auto& layer : views.at(1)->layer()->sublayers())
        if (auto playerLayer = std::dynamic_pointer_cast<AVPlayerLayer>(layer))
            player = playerLayer->player();
    if (!player) {
        state.SkipWithError("the video item has no player");
        return;
    }
    const double videoStart = CMTimeGetSeconds(player->currentTime());

    // The finger goes down on the text and moves a point a frame, right then back.
    CGPoint finger = CGPointMake(40, 40);
    auto touch = nv::ui::touchDown(finger);
    if (!touch) {
        state.SkipWithError("the canvas took no touch");
        return;
    }
    double step = 1;
    for (auto _ : state) {
        if (finger.x > kCanvasWidth - 20 || finger.x < 20)
            step = -step;
        finger.x += step;
        nv::ui::touchMove(*touch, finger);
        time.runFor(std::chrono::microseconds(16667));
        benchmark::DoNotOptimize(nv::render::renderWindow(*window, 3, time.now()));
        if (canvas->boardView()->subviews() != views) {
            state.SkipWithError("a touch move rebuilt the canvas");
            break;
        }
    }
    nv::ui::touchUp(*touch, finger);
    state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Seconds of video played while dragging: the video kept playing under the finger.
    state.counters["video_seconds"] = CMTimeGetSeconds(player->currentTime()) - videoStart;
    time.drainBackgroundQueues();
    BoardManager::destroy();
}
BENCHMARK(BM_DraggingAnItemAcrossTheCanvasAtScale3)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
