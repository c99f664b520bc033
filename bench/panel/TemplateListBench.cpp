// The template list ("自建模版") over a library of 30 picture boards (a 40 MB file):
//   OpeningTheList    the page pushed and laid out with its first screen of rows,
//                     right after another process saved the library (a cold read)
//   ReturningToTheList  the page appearing again over the unchanged library, as on
//                     the way back from the board editor (a cached read)
// Wall-clock time of the main thread.

#include "bench/model/PictureLibrary.h"
#include "panel/PanelClasses.h"
#include "panel/UIBoardDraftVC.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/containers/UINavigationController.h"
#include "tests/support/VirtualTime.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kBoards = 30;

struct ListPage {
    ListPage()
    {
        nivora::panel::registerPanelClasses();
        window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
        page = UIViewController::create<UIBoardDraftVC>();
        window->setRootViewController(UINavigationController::createWithRootViewController(page));
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    ~ListPage() { window->setHidden(true); }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIBoardDraftVC> page;
};

void checkListed(benchmark::State& state, const ListPage& list)
{
    if (list.page->dataArray().size() != size_t(kBoards) || list.page->table()->visibleCells().empty())
        state.SkipWithError("the list does not show the library");
}

void OpeningTheList(benchmark::State& state)
{
    nv::bench::Library library(kBoards);
    nv::test::VirtualTime time;
    for (auto _ : state) {
        state.PauseTiming();
        library.touch();
        state.ResumeTiming();
        ListPage list;
        time.runUntilIdle();
        benchmark::DoNotOptimize(list.page->table()->visibleCells().size());
        state.PauseTiming();
        checkListed(state, list);
        state.ResumeTiming();
    }
}

void ReturningToTheList(benchmark::State& state)
{
    nv::bench::Library library(kBoards);
    nv::test::VirtualTime time;
    ListPage list;
    time.runUntilIdle();
    for (auto _ : state) {
        objc::send(list.page, sel::viewWillAppear, false);
        list.window->layoutIfNeeded();
        time.runUntilIdle();
    }
    checkListed(state, list);
}

} // namespace

BENCHMARK(OpeningTheList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReturningToTheList)->Unit(benchmark::kMillisecond)->UseRealTime();
