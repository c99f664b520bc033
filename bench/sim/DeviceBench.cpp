// The device seen from a driver (a test, nivoractl): one device booted on the virtual
// clock with the shell and the messaging app in front, driven through the control
// client. Measured: how many simulated seconds a real second moves ("device wait 1"),
// a screenshot at the device's scale, and the round trip of one control command.

#include "platform/system/DeviceFileSystem.h"
#include "sim/control/ControlClient.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

int runNivoractl(const fs::path& root, const std::string& arguments)
{
    const std::string command = std::string(NIVORACTL_PATH) + " --root " + root.string() + " " + arguments + " >/dev/null";
    return std::system(command.c_str());
}

bool runs(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return false;
    const auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// One device for the whole run, stopped at exit through its supervisor's pid.
class BenchDevice {
public:
    BenchDevice()
    {
        std::string pattern = (fs::temp_directory_path() / "nivora-bench-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
        if (runNivoractl(m_root, "device boot --clock virtual") != 0 || runNivoractl(m_root, "device unlock") != 0
            || runNivoractl(m_root, "device open com.tencent.xin") != 0)
            throw std::runtime_error("the benchmark's device did not boot");
        nv::devicefs::setRoot(m_root);
        auto client = nv::sim::ControlClient::connect();
        if (!client)
            throw std::runtime_error(client.error().message);
        m_client.emplace(std::move(*client));
    }
    ~BenchDevice()
    {
        std::ifstream pidFile(m_root / "var/run/nivora/supervisor.pid");
        pid_t pid = 0;
        if (pidFile >> pid && pid > 0) {
            ::kill(pid, SIGTERM);
            // The supervisor is not our child: it has ended when /proc shows it gone or
            // a zombie. It stops the device's bus and processes before it ends.
            for (int i = 0; i < 800 && runs(pid); ++i)
                ::usleep(25'000);
        }
        fs::remove_all(m_root);
    }

    nv::sim::ControlClient& client() { return *m_client; }
    const fs::path& root() const { return m_root; }

private:
    fs::path m_root;
    std::optional<nv::sim::ControlClient> m_client;
};

BenchDevice& device()
{
    static BenchDevice instance;
    return instance;
}

void BM_DeviceWaitOneSecond(benchmark::State& state)
{
    auto& client = device().client();
    for (auto _ : state) {
        if (auto waited = client.wait(1); !waited)
            state.SkipWithError(waited.error().message.c_str());
    }
    // Simulated seconds per real second.
    state.counters["simulated_s_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DeviceWaitOneSecond)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScreenshotAtScale3(benchmark::State& state)
{
    auto& client = device().client();
    const std::string file = (device().root() / "bench-screen.png").string();
    for (auto _ : state) {
        if (auto shot = client.screenshot(file, 3); !shot)
            state.SkipWithError(shot.error().message.c_str());
    }
}
BENCHMARK(BM_ScreenshotAtScale3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ControlCommandRoundTrip(benchmark::State& state)
{
    auto& client = device().client();
    for (auto _ : state) {
        auto status = client.status();
        if (!status)
            state.SkipWithError(status.error().message.c_str());
        benchmark::DoNotOptimize(status);
    }
}
BENCHMARK(BM_ControlCommandRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
