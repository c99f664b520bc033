// Opening the video picker over a photo library of 500 phone videos (1080 x 1920) and
// 50 custom files: the whole scan, from the page loading to the grid filled with its
// first screen of cells, and what its thumbnails keep in memory; with the posters the
// device makes when videos are added, and for a library whose posters are gone.

#include "bench/platform/media/BenchClips.h"

#include "panel/PanelClasses.h"
#include "panel/SelectVideoVC.h"
#include "platform/device/PhotoCatalogue.h"
#include "platform/device/PhotoPosters.h"
#include "platform/media/PhotoVideoPoster.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/tables/NSIndexPath.h"
#include "platform/ui/containers/UINavigationController.h"
#include "tests/support/VirtualTime.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

constexpr int kLibraryVideos = 500;
constexpr int kCustomFiles = 50;

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

class PickerDevice {
public:
    PickerDevice() : m_root(fs::temp_directory_path() / ("nivora-panel-bench-" + std::to_string(::getpid())))
    {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        nv::devicefs::setRoot(m_root);
        nivora::panel::registerPanelClasses();
        const std::string clipPath = "/var/mobile/Media/DCIM/100APPLE/IMG_0001.MP4";
        fs::create_directories(nv::devicefs::resolve(clipPath).parent_path());
        fs::copy_file(nv::bench::h264Clip(1080, 1920, 1), nv::devicefs::resolve(clipPath));
        // Added as the device adds videos: each with its poster.
        for (int i = 0; i < kLibraryVideos; ++i) {
            auto record = nv::device::addToPhotoCatalogue(nv::device::PhotoKind::Video, clipPath,
                                                          nv::device::PhotoStorage::OnDevice);
            if (!record || !nv::media::photoVideoPoster(*record))
                throw std::runtime_error("cannot add to the photo library");
        }
        const fs::path folder = nv::devicefs::resolve("/var/mobile/Media/nivora/video");
        fs::create_directories(folder);
        for (int i = 0; i < kCustomFiles; ++i)
            std::ofstream(folder / ("clip" + std::to_string(i) + ".mp4")) << "video";
    }
    ~PickerDevice()
    {
        time.drainBackgroundQueues();
        fs::remove_all(m_root);
    }
    nv::test::VirtualTime time;

private:
    fs::path m_root;
};

// What one opening of the picker showed.
struct Opening {
    size_t entries = 0;
    size_t cellsShown = 0;
    size_t thumbnailsDecoded = 0;
    size_t thumbnailBytes = 0;     // decoded quarter-size images
    size_t waitingPosterBytes = 0; // poster bytes not decoded yet (cells not shown)
};

// Opens the picker in a window and waits for the grid's first screen (the custom
// files' names), then, when asked, scrolls to the first screen of library videos
// (thumbnails decoded as their cells show); the closing and the counting of what it
// keeps are left out of the time (when it is timed).
Opening openThePicker(PickerDevice& device, benchmark::State* timing, bool scrollToLibrary = false)
{
    auto window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
    auto picker = UIViewController::create<SelectVideoVC>();
    auto navigation = UINavigationController::createWithRootViewController(picker);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // The scan ends with the answer for the library's last video.
    while (picker->dataArray().empty()) {
        device.time.drainBackgroundQueues();
        device.time.runUntilIdle();
    }
    window->layoutIfNeeded();
    benchmark::DoNotOptimize(picker->collectionView()->visibleCells().size());
    if (scrollToLibrary) {
        auto grid = picker->collectionView();
        const CGRect first = grid->frameForItemAtIndexPath(*NSIndexPath::indexPathForItem(kCustomFiles, 0));
        grid->setContentOffset(CGPointMake(0, first.origin.y - 10));
        window->layoutIfNeeded();
    }
    if (timing)
        timing->PauseTiming();
    Opening opening;
    opening.entries = picker->dataArray().size();
    opening.cellsShown = picker->collectionView()->visibleCells().size();
    for (const auto& entry : picker->dataArray())
        opening.thumbnailsDecoded += entry.thumbnail && entry.thumbnail->isDecoded();
    for (const auto& entry : picker->dataArray()) {
        if (!entry.thumbnail)
            continue;
        if (entry.thumbnail->isDecoded())
            opening.thumbnailBytes += size_t(entry.thumbnail->image()->stride()) * size_t(entry.thumbnail->image()->height());
        opening.waitingPosterBytes += entry.thumbnail->pendingBytes();
    }
    window->setHidden(true);
    if (timing)
        timing->ResumeTiming();
    return opening;
}

void report(benchmark::State& state, const Opening& opening, double peakBefore)
{
    state.counters["entries"] = double(opening.entries);
    state.counters["cells_shown"] = double(opening.cellsShown);
    state.counters["thumbnails_decoded"] = double(opening.thumbnailsDecoded);
    state.counters["thumbnails_MB"] = opening.thumbnailBytes / 1048576.0;
    state.counters["waiting_posters_MB"] = opening.waitingPosterBytes / 1048576.0;
    state.counters["full_size_pictures_MB"] = double(kLibraryVideos) * 1080 * 1920 * 4 / 1048576.0;
    state.counters["peak_rss_before_MB"] = peakBefore;
    state.counters["peak_rss_after_MB"] = peakResidentMegabytes();
}

// A library whose posters are gone: every video's first picture is decoded and kept
// as its poster again.
void BM_OpeningThePickerWithoutPosters(benchmark::State& state)
{
    PickerDevice device;
    const double before = peakResidentMegabytes();
    Opening opening;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(nv::devicefs::resolve(nv::device::kPhotoPosterFolder));
        state.ResumeTiming();
        opening = openThePicker(device, &state);
    }
    report(state, opening, before);
}
BENCHMARK(BM_OpeningThePickerWithoutPosters)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every opening, the first included, reads the posters made when the videos were added.
// Argument 1 goes on to the first screen of library videos.
void BM_OpeningThePicker(benchmark::State& state)
{
    PickerDevice device;
    const double before = peakResidentMegabytes();
    Opening opening;
    for (auto _ : state)
        opening = openThePicker(device, &state, state.range(0) == 1);
    report(state, opening, before);
}
BENCHMARK(BM_OpeningThePicker)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
