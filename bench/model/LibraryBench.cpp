// The template library as it grows: libraries of 1, 10 and 30 boards, each with one
// picture of 1 MB (about 1.3 MB of Base64 text), as the panel saves and lists them.
//   Save         one more board saved into the library (read, replace, write)
//   ColdRead     listing the boards after the file changed (read, parse, convert)
//   CachedRead   listing them again, the file unchanged
//   BareStat     one stat() of the file, the floor of a cached read
//   PlistlibRead Python's plistlib reading the same file (CPU time of the load only,
//                measured inside the interpreter), for comparison
// Every figure is CPU time of this process (or of the interpreter's load).

#include "model/NewBoards.h"
#include "model/NivoraDeliverable.h"
#include "model/BoardFiles.h"
#include "model/UIToolManager.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/FileManager.h"
#include "platform/system/DeviceFileSystem.h"
#include "tests/support/DeviceFolder.h"

#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>

namespace {

constexpr size_t kPictureBytes = 1'000'000;

std::shared_ptr<UIBoardModel> pictureBoard(int index)
{
    static const std::string picture = [] {
        std::mt19937 random(7);
        nv::Bytes bytes(kPictureBytes);
        for (auto& b : bytes)
            b = static_cast<std::uint8_t>(random());
        return nv::base64::encode(bytes, nv::base64::LineBreaks::None);
    }();
    auto item = nivora::newItem(kUIBoardItemKindImage, 0, 0, 390, 844);
    item->imageBase64Str = picture;
    return nivora::newBoard("board " + std::to_string(index), {item});
}

// A device folder holding a library of `boards` picture boards.
class Library {
public:
    explicit Library(int boards)
    {
        NivoraSetDeliverable(NivoraDeliverable::panel);
        for (int i = 0; i < boards; ++i)
            UIToolManager::updateUIBoardModel(*pictureBoard(i));
        m_path = nv::devicefs::resolve(nivora::boardfiles::kTemplateLibrary).string();
    }
    const std::string& path() const { return m_path; }
    // Replaces the file by the same bytes, as another process's save would: the next
    // read finds a changed file.
    void touch() const
    {
        const auto bytes = nv::files::read(nivora::boardfiles::kTemplateLibrary).value();
        (void)nv::files::writeAtomically(nivora::boardfiles::kTemplateLibrary, bytes);
    }

private:
    nv::test::DeviceFolder m_folder;
    std::string m_path;
};

void setMegabytes(benchmark::State& state, const Library& library)
{
    struct stat info{};
    ::stat(library.path().c_str(), &info);
    state.counters["file_MB"] = static_cast<double>(info.st_size) / 1e6;
}

void Save(benchmark::State& state)
{
    Library library(static_cast<int>(state.range(0)));
    const auto board = pictureBoard(-1);
    for (auto _ : state)
        UIToolManager::updateUIBoardModel(*board); // the same uuid: replaced in place, the size stays
    setMegabytes(state, library);
}

void ColdRead(benchmark::State& state)
{
    Library library(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        library.touch();
        state.ResumeTiming();
        benchmark::DoNotOptimize(UIToolManager::getUIBoardModels());
    }
    setMegabytes(state, library);
}

void CachedRead(benchmark::State& state)
{
    Library library(static_cast<int>(state.range(0)));
    UIToolManager::getUIBoardModels();
    for (auto _ : state)
        benchmark::DoNotOptimize(UIToolManager::getUIBoardModels());
    setMegabytes(state, library);
}

void BareStat(benchmark::State& state)
{
    Library library(static_cast<int>(state.range(0)));
    struct stat info{};
    for (auto _ : state)
        benchmark::DoNotOptimize(::stat(library.path().c_str(), &info));
}

// One load per iteration, timed by the interpreter itself so that its start-up is
// left out.
void PlistlibRead(benchmark::State& state)
{
    Library library(static_cast<int>(state.range(0)));
    const std::string command = "python3 -c 'import plistlib, sys, time\n"
                                "t = time.process_time()\n"
                                "plistlib.load(open(sys.argv[1], \"rb\"))\n"
                                "print(time.process_time() - t)' '"
        + library.path() + "'";
    for (auto _ : state) {
        std::unique_ptr<FILE, int (*)(FILE*)> python(::popen(command.c_str(), "r"), ::pclose);
        double seconds = 0;
        if (!python || std::fscanf(python.get(), "%lf", &seconds) != 1) {
            state.SkipWithError("python3 with plistlib is needed for this comparison");
            return;
        }
        state.SetIterationTime(seconds);
    }
    setMegabytes(state, library);
}

} // namespace

BENCHMARK(Save)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(ColdRead)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(CachedRead)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BareStat)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlistlibRead)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
