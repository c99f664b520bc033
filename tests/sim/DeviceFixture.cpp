/*
 * Runs a device by starting nivoractl once for each command, and reads the rest straight from the
 * files under the device's folder: pid records, the system log and a screenshot. The constructor
 * only makes the folder, so a test boots the device itself, and extensions go in before the boot
 * that should load them. The destructor works from the recorded pids, not from any state kept
 * here, so it also copes with a device that was never booted or was stopped already.
 */
#include "tests/sim/DeviceFixture.h"

#include "platform/foundation/PropertyListFile.h"

#include <cairo.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <thread>

namespace nv::test {
namespace {

namespace fs = std::filesystem;

// Empty for a missing file, for text that does not begin with a number, and for zero or less,
// which kill() would take as a process group.
std::optional<pid_t> pidIn(const fs::path& file)
{
    std::ifstream in(file);
    long pid = 0;
    if (in >> pid && pid > 0)
        return static_cast<pid_t>(pid);
    return std::nullopt;
}

// Returns at the limit even if the process still runs, so the caller checks again.
void waitUntilEnded(pid_t pid, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (processRuns(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

} // namespace

bool processRuns(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text))
        return false;
    // The name in parentheses may itself hold spaces or ')', so the last ')' counts: in "812 (a)
    // b) S 1" it is at 9, and the state letter S at 11.
    auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

TestDevice::TestDevice()
{
    std::string pattern = (fs::temp_directory_path() / "nivora-e2e-XXXXXX").string();
    m_root = ::mkdtemp(pattern.data());
}

TestDevice::~TestDevice()
{
    // Read before the supervisor is told to end, so the list does not depend on the records it
    // leaves behind.
    const std::vector<pid_t> pids = recordedPids();
    if (auto supervisor = pidIn(m_root / "var/run/nivora/supervisor.pid"); supervisor && processRuns(*supervisor)) {
        ::kill(*supervisor, SIGTERM);
        waitUntilEnded(*supervisor, std::chrono::seconds(20));
    }
    for (pid_t pid : pids) {
        if (processRuns(pid))
            ::kill(pid, SIGKILL);
    }
    // With an error code a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

ProcessResult TestDevice::nivoractl(std::vector<std::string> arguments) const
{
    arguments.insert(arguments.begin(), {NIVORACTL_PATH, "--root", m_root.string()});
    return runProcess(arguments);
}

::testing::AssertionResult TestDevice::run(std::vector<std::string> arguments) const
{
    arguments.insert(arguments.begin(), "device");
    auto result = nivoractl(arguments);
    if (result.exitCode == 0)
        return ::testing::AssertionSuccess();
    // Index 1 is the caller's first argument, after the inserted "device", so at least one must be
    // given.
    return ::testing::AssertionFailure() << "device " << arguments[1] << ": exit status " << result.exitCode << ": "
                                         << result.errors;
}

std::string TestDevice::texts() const
{
    return nivoractl({"device", "texts"}).output;
}

std::array<int, 3> TestDevice::pixel(int x, int y) const
{
    const std::string file = (m_root / "pixel.png").string();
    if (nivoractl({"device", "screenshot", file, "--scale", "1"}).exitCode != 0)
        return {-1, -1, -1};
    cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
    // Rows lie a stride apart, which may be more than the width needs. Each pixel is a 32-bit
    // 0xAARRGGBB value: 0xff0000ff gives {0, 0, 255}.
    const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
    cairo_surface_destroy(image);
    return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff), static_cast<int>(argb & 0xff)};
}

std::string TestDevice::eventsOf(const std::string& process, size_t from) const
{
    std::istringstream log(systemLog().substr(from));
    std::string line;
    std::string events;
    while (std::getline(log, line)) {
        // The marker is 17 characters long, so "WeChat[31]: device event: activate" gives
        // "activate". The "[" after the name keeps out processes whose names merely begin the
        // same.
        auto at = line.find("]: device event: ");
        if (line.starts_with(process + "[") && at != std::string::npos)
            events += line.substr(at + 17) + "\n";
    }
    return events;
}

void TestDevice::installExtension(const std::string& name, const fs::path& library,
                                  const std::vector<std::string>& executables) const
{
    fs::create_directories(m_root / "Library/Extensions");
    fs::copy_file(library, m_root / "Library/Extensions" / (name + ".so"), fs::copy_options::overwrite_existing);
    plist::Array names(executables.begin(), executables.end());
    // The property list is written by its path on the device, so this device must be selected
    // first. It stays selected afterwards.
    select();
    (void)plist::writeFile("/Library/Extensions/" + name + ".plist",
                           plist::Dictionary{{"Filter", plist::Dictionary{{"Executables", names}}}});
}

std::string TestDevice::systemLog() const
{
    std::ifstream in(m_root / "var/log/system.log");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<pid_t> TestDevice::recordedPid(const std::string& name) const
{
    return pidIn(m_root / "var/run/nivora/processes" / (name + ".pid"));
}

std::vector<pid_t> TestDevice::recordedPids() const
{
    std::vector<pid_t> pids;
    for (const fs::path& file : {m_root / "var/run/nivora/supervisor.pid", m_root / "var/run/nivora/notify-bus.pid"}) {
        if (auto pid = pidIn(file))
            pids.push_back(*pid);
    }
    // A missing folder gives an empty listing here instead of an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(m_root / "var/run/nivora/processes", ec)) {
        if (auto pid = pidIn(entry.path()))
            pids.push_back(*pid);
    }
    return pids;
}

} // namespace nv::test
