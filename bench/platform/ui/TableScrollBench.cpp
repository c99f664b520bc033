// Scrolling a 1,000-row table one screen at a time on a 390 x 844 point window,
// with the layout pass and a render at scale 3 (1170 x 2532 pixels) for each screen:
// frames per second on one core, and the cells alive (about a screen's worth when
// reuse works). Also: a label given four megabytes of text, drawn at scale 3.

#include "platform/objc/Runtime.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/tables/UITableView.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Used for both the data source's answer and the scroll range below, so the two cannot drift
// apart.
constexpr long kRows = 1000;

class NumberedRows : public NSObject {
    NV_OBJC_CLASS(NumberedRows, NSObject)
public:
    static void registerMethods(objc::Class* cls)
    {
        cls->addMethod(sel::tableView_numberOfRowsInSection, [](objc::Object*, SEL, UITableView*, long) { return kRows; });
        cls->addMethod(sel::tableView_cellForRowAtIndexPath,
                       [](objc::Object*, SEL, UITableView* table, IndexPathRef path) -> std::shared_ptr<UITableViewCell> {
                           auto cell = table->dequeueReusableCellWithIdentifier("row");
                           // Null means no cell is free for reuse. The new cell must carry the
                           // same "row" identifier that is asked for above, or it could not be
                           // found again and each newly shown row would create another.
                           if (!cell)
                               cell = UITableViewCell::create(UITableViewCellStyle::Default, "row");
                           // Set on new and reused cells alike, since a reused one still shows the
                           // text of its earlier row.
                           cell->textLabel()->setText("第 " + std::to_string(path->row()) + " 行 · row");
                           return cell;
                       });
    }
};

void ScrollThousandRowTable(benchmark::State& state)
{
    auto window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
    auto rows = objc::make<NumberedRows>();
    auto table = UITableView::create(window->bounds());
    table->setDataSource(rows);
    table->setTableFooterView(UIView::create());
    window->addSubview(table);
    window->makeKeyAndVisible();
    // Runs the first layout before timing starts, so that setup is not charged to the first
    // measured frame.
    window->layoutIfNeeded();
    const double screen = 844;
    // The largest offset at which a full screen of rows is still left, given that all rows have
    // the default height.
    const double end = kRows * UITableView::kDefaultRowHeight - screen;
    double offset = 0;
    size_t mostAlive = 0;
    for (auto _ : state) {
        // Steps through 844, 1688, 2532 and so on, and returns to 0 when the next step would pass
        // the end. A whole-screen step replaces all visible rows, which is the hardest case for
        // reuse.
        offset = offset + screen > end ? 0 : offset + screen;
        table->setContentOffset({0, offset});
        window->layoutIfNeeded();
        auto frame = nv::render::renderWindow(*window, 3);
        benchmark::DoNotOptimize(frame.get());
        // Keeps the highest count rather than the last, so a brief pile-up of cells still shows in
        // the counter.
        mostAlive = std::max(mostAlive, table->numberOfCellsAlive());
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["most_cells_alive"] = static_cast<double>(mostAlive);
    // The yardstick for most_cells_alive. It may be fractional, and rows cut by the screen's edges
    // can push the real count a little above it.
    state.counters["rows_on_screen"] = screen / UITableView::kDefaultRowHeight;
}
BENCHMARK(ScrollThousandRowTable)->Unit(benchmark::kMillisecond)->UseRealTime();

void DrawLabelWithMegabytesOfText(benchmark::State& state)
{
    auto window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
    auto label = UIView::create<UILabel>(CGRectMake(20, 100, 350, 200));
    std::string text;
    // size() counts UTF-8 bytes, not characters: each piece is 15 bytes of Chinese and 11 of
    // ASCII, so the loop ends after 153,847 pieces at 4,000,022 bytes.
    while (text.size() < 4'000'000)
        text += "很长的文字 and words ";
    label->setText(text);
    // Zero lifts the line limit, as in UIKit, so the text can wrap over the label's whole height
    // instead of stopping after one line.
    label->setNumberOfLines(0);
    window->addSubview(label);
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    for (auto _ : state) {
        // Text and geometry stay the same between iterations, so this times repeated drawing and
        // not the cost of setText.
        auto frame = nv::render::renderWindow(*window, 3);
        benchmark::DoNotOptimize(frame.get());
    }
}
BENCHMARK(DrawLabelWithMegabytesOfText)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
