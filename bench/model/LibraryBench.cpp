// The template library as it grows: libraries of 1, 10 and 30 boards, each with one
// picture of 1 MB (about 1.3 MB of Base64 text), as the panel saves and lists them.
//   Save         one more board saved into the library (read, replace, write)
//   ColdRead     listing the boards after the file changed (read, parse, convert)
//   CachedRead   listing them again, the file unchanged
//   BareStat     one stat() of the file, the floor of a cached read
//   PlistlibRead Python's plistlib reading the same file (CPU time of the load only,
//                measured inside the interpreter), for comparison
//   NewProcess   a process's first read: `nivoractl boards list` run as a new
//                process (CPU time of the whole run), with the allocator's own
//                settings (second argument 0) or with those the device starts its
//                processes with, huge pages for the heap (1)
//   Write        the library's bytes written again, plain (second argument 0) or
//                flushed to the disk as a save does (1)
// Every figure is CPU time of this process (or of the interpreter's load), but
// Write's, which is wall-clock time: a flush waits for the disk, not the processor.
//
// Where the time goes, for 30 boards (40 MB), from perf profiles of the benchmark:
// - a save starts from the parsed library it already holds and keeps what it wrote
//   (nv::plist::CachedFile::update). The XML goes to the file as it is made
//   (plist::writeFile): each picture text is scanned once for bytes to escape and
//   handed to write() straight from the value. About half is the kernel copying
//   40 MB into the page cache, a third the scan, the rest the flush to the disk and
//   the eviction of the replaced file's pages.
// - a cold read is two copies of the pictures' texts and a third into the boards:
//   the kernel's into the reader's window (128 kB at a time; the window grows to
//   hold the longest text), each piece scanned for markup while it is in the cache;
//   the parser's from the window into the parsed list; the boards' from the list.
//   Then the eviction of the previous file's pages, which the cache held open.
// - a cached read is the copies into the boards.
// Fresh pages for each copy cost more than the copy, which is why the process keeps
// freed memory for reuse as the device's applications do (MemoryPolicy.h); without
// that, a cold read and a cached read of 30 boards cost 2 to 4 times as much.
//
// On the 2-core development machine (ms of CPU, two runs, one core):
//                 1 board      10 boards    30 boards    per board
//   Save          1.1 to 1.3   4.7 to 4.8   12.6 to 15.3  0.4 to 0.5
//   ColdRead      0.42 to 0.45 4.2 to 4.6   12.3 to 12.6  0.41
//   CachedRead    0.04         0.56 to 0.58 2.5 to 2.8    0.09
//   BareStat      0.002 (one stat(), whatever the size)
//   PlistlibRead  10.9 to 11.4 103 to 106   322 to 445    11 to 15
// A save and a cold read cost 0.03 to 0.05 of plistlib's read of the same file;
// each board adds about 1.3 MB to the file. Machines differ more for plistlib than
// for these: on the one of earlier measurements it read 30 boards in 89 to 111 ms,
// and a cold read, then with the whole file read before parsing, took 21 to 26.
// These pictures' texts have no line breaks. As the panel stores pictures (a CR LF
// after every 64 characters, so that each line ends in "&#13;" in the file), 30
// boards took, in three runs with the benchmark's picture changed to that form: save
// 28 to 29, cold read 17 to 26 (99 before the reader made room for a text of many
// runs at once), plistlib 447 to 515.
// A new process's first read takes every page of its copies fresh from the kernel;
// on this virtual machine a page fault costs some 13 us. `nivoractl boards list`
// over 30 boards took 268 to 325 ms with the allocator's own settings and 34 to 39 ms
// with the device's (huge pages for the heap: 2 MB at a fault); over 10 boards 104
// to 128 and 26 to 28 ms. Before the reader parsed as it read, 30 boards took 526
// and 61 ms.

#include "bench/model/PictureLibrary.h"
#include "model/UIToolManager.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

using nv::bench::Library;
using nv::bench::pictureBoard;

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

// The environment of this process without the allocator's start-up settings, and
// with the device's when `asOnTheDevice`.
std::vector<std::string> newProcessEnvironment(bool asOnTheDevice)
{
    const std::string variable = std::string(nv::memory::kAllocatorSettingsVariable) + "=";
    std::vector<std::string> texts;
    for (char** entry = environ; *entry; ++entry)
        if (!std::string_view(*entry).starts_with(variable))
            texts.emplace_back(*entry);
    if (asOnTheDevice)
        texts.push_back(variable + nv::memory::deviceAllocatorSettings(nullptr));
    return texts;
}

void NewProcess(benchmark::State& state)
{
    Library library(static_cast<int>(state.range(0)));
    std::vector<std::string> arguments{NIVORACTL_PROGRAM, "--root", nv::devicefs::root().string(), "boards", "list"};
    std::vector<std::string> environment = newProcessEnvironment(state.range(1) != 0);
    auto pointers = [](std::vector<std::string>& texts) {
        std::vector<char*> list;
        for (auto& text : texts)
            list.push_back(text.data());
        list.push_back(nullptr);
        return list;
    };
    std::vector<char*> argv = pointers(arguments), envp = pointers(environment);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        struct rusage usage{};
        if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0
            || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("nivoractl boards list failed");
            break;
        }
        const double seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
            + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        state.SetIterationTime(seconds);
    }
    posix_spawn_file_actions_destroy(&actions);
    setMegabytes(state, library);
}

void Write(benchmark::State& state)
{
    Library library(static_cast<int>(state.range(0)));
    const auto bytes = nv::files::read(nivora::boardfiles::kTemplateLibrary).value();
    const auto durability = state.range(1) ? nv::files::Durability::Durable : nv::files::Durability::Plain;
    for (auto _ : state) {
        if (auto written = nv::files::writeAtomically(nivora::boardfiles::kTemplateLibrary, bytes, durability); !written)
            state.SkipWithError(written.error().message.c_str());
    }
    setMegabytes(state, library);
}

} // namespace

BENCHMARK(Save)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(ColdRead)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(CachedRead)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BareStat)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlistlibRead)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(NewProcess)->Args({10, 0})->Args({10, 1})->Args({30, 0})->Args({30, 1})->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(Write)->Args({1, 0})->Args({1, 1})->Args({10, 0})->Args({10, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
