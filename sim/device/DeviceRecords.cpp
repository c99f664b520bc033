/*
 * Keeps small text records of a device's processes and profile, and turns a recorded pid back into
 * a usable one. The lookups read the number, then pass it through isDeviceProcess, so a stale
 * record gives nothing rather than a stranger's pid.
 */
#include "sim/device/DeviceRecords.h"

#include "platform/device/DeviceTextFile.h"
#include "platform/system/DeviceFileSystem.h"

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace nv::sim {
namespace {

namespace fs = std::filesystem;

std::string recordPath(std::string_view name)
{
    return std::string(kProcessRecordsFolder) + "/" + std::string(name) + ".pid";
}

std::optional<pid_t> readPid(std::string_view devicePath)
{
    std::ifstream in(devicefs::resolve(devicePath));
    long pid = 0;
    // A missing file, text that is no number, zero and negatives all count as no record. The sign
    // matters because kill treats 0 and negative values as process groups.
    if (!(in >> pid) || pid <= 0)
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

} // namespace

Result<void> recordProcess(std::string_view name, pid_t pid)
{
    return device::writeLines(recordPath(name), {std::to_string(pid)});
}

Result<void> recordSupervisor(pid_t pid)
{
    return device::writeLines(kSupervisorPidPath, {std::to_string(pid)});
}

Result<void> recordProfile(std::string_view name)
{
    return device::writeLines(kProfileRecordPath, {std::string(name)});
}

std::string recordedProfile()
{
    std::ifstream in(devicefs::resolve(kProfileRecordPath));
    std::string name;
    return std::getline(in, name) && !name.empty() ? name : std::string("iphone");
}

void forgetProcess(std::string_view name)
{
    std::error_code ec;
    fs::remove(devicefs::resolve(recordPath(name)), ec);
}

bool isDeviceProcess(pid_t pid, std::string_view name)
{
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream commFile(proc + "/comm");
    std::string comm;
    std::getline(commFile, comm);
    // The kernel keeps the first 15 bytes of a process name.
    if (comm.empty() || comm != name.substr(0, 15))
        return false;
    std::error_code ec;
    const fs::path cwd = fs::read_symlink(proc + "/cwd", ec);
    // Compares the folders themselves, not their spelling, so a root reached through a symlink
    // still matches. An unreadable cwd link means no match.
    return !ec && fs::equivalent(cwd, devicefs::root(), ec);
}

std::optional<pid_t> recordedProcess(std::string_view name)
{
    auto pid = readPid(recordPath(name));
    if (pid && isDeviceProcess(*pid, name))
        return pid;
    return std::nullopt;
}

std::optional<pid_t> runningSupervisor()
{
    auto pid = readPid(kSupervisorPidPath);
    if (pid && isDeviceProcess(*pid, kSupervisorName))
        return pid;
    return std::nullopt;
}

bool waitForProcessExit(pid_t pid, int timeoutMs)
{
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    // ESRCH means the process is already gone, which counts as success; another failure to open
    // the pidfd returns false.
    if (pidfd < 0)
        return errno == ESRCH;
    pollfd p{pidfd, POLLIN, 0};
    int ready = ::poll(&p, 1, timeoutMs);
    ::close(pidfd);
    ::waitpid(pid, nullptr, WNOHANG);
    return ready > 0;
}

} // namespace nv::sim
