// Drawing a phone screen's tree: a 390 x 844 point window at scale 3 (1170 x 2532
// pixels) holding a full-screen picture and twenty labels of wrapped Chinese text
// on rounded, bordered backgrounds. The picture is larger than the screen, so the
// first frame scales it; later frames reuse the scaled pixels.

#include "platform/graphics/ImageDrawing.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/GradientPicture.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::shared_ptr<UIWindow> screenTree()
{
    auto window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
    auto background = UIView::create<UIImageView>(window->bounds());
    background->setImage(nv::test::gradientPicture(1440, 2560));
    background->setContentMode(UIViewContentMode::ScaleAspectFill);
    background->setClipsToBounds(true);
    window->addSubview(background);
    const std::string texts[] = {"今天天气很好，我们一起去公园散步吧", "晚上八点直播，不见不散！", "这是一段比较长的中文文字，用来测试换行",
                                 "设置", "充电动画已启用"};
    for (int i = 0; i < 20; ++i) {
        auto label = UIView::create<UILabel>(CGRectMake(20 + (i % 2) * 180, 60 + (i / 2) * 76, 170, 64));
        label->setText(texts[i % 5]);
        label->setNumberOfLines(0);
        label->setFont(UIFont::systemFontOfSize(15 + i % 4));
        label->setTextColor(UIColor::whiteColor());
        label->setTextAlignment(NSTextAlignment::Center);
        label->setBackgroundColor(UIColor::colorWithWhite(0, 0.35));
        label->layer()->setCornerRadius(12);
        label->layer()->setBorderWidth(1);
        label->layer()->setBorderColor(UIColor::whiteColor());
        label->setClipsToBounds(true);
        window->addSubview(label);
    }
    window->layoutIfNeeded();
    return window;
}

void BM_RenderScreenTreeAtScale3(benchmark::State& state)
{
    auto window = screenTree();
    nv::render::renderWindow(*window, 3); // the first frame scales the picture
    for (auto _ : state) {
        auto frame = nv::render::renderWindow(*window, 3);
        benchmark::DoNotOptimize(frame.get());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderScreenTreeAtScale3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same frame with the picture scaled anew each time (no kept scaled pixels).
void BM_RenderScreenTreeScalingThePictureEveryFrame(benchmark::State& state)
{
    auto window = screenTree();
    for (auto _ : state) {
        nv::draw::clearScaledImages();
        auto frame = nv::render::renderWindow(*window, 3);
        benchmark::DoNotOptimize(frame.get());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderScreenTreeScalingThePictureEveryFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
