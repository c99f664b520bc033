/*
 * Starts a device's supervisor as a separate process, waits for its verdict and later stops it by
 * signal. bootDevice refuses a device that already runs, lays out the folder, then spawns the
 * supervisor with a pipe's write end as descriptor 3; the line that comes back decides between
 * returning the pid and taking the process down. stopDevice finds the supervisor again through its
 * pid record.
 */
#include "sim/device/DeviceBoot.h"

#include "platform/system/DeviceFileSystem.h"
#include "sim/device/DeviceLayout.h"
#include "sim/device/DeviceRecords.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace nv::sim {
namespace {

namespace fs = std::filesystem;

// A cold start under the sanitizers, on a loaded machine, takes seconds.
constexpr int kBootTimeoutMs = 60'000;
constexpr int kStopTimeoutMs = 20'000;

Result<pid_t> spawnSupervisor(DeviceClock clock, const std::string& profile, int readyFd)
{
    // These strings must live until posix_spawn returns, because argv holds pointers into them.
    // The root is made absolute because the child changes directory, which would give a relative
    // path another meaning.
    const std::string program = (programsFolder() / "nivora-device").string();
    const std::string root = fs::absolute(devicefs::root()).string();
    const std::string log = devicefs::resolve("/var/log/supervisor.log").string();
    const std::string fd = std::to_string(3);
    const std::string programs = programsFolder().string();
    const char* argv[] = {"nivora-device", "--root", root.c_str(), "--programs", programs.c_str(), "--clock",
                          clock == DeviceClock::Virtual ? "virtual" : "real", "--profile", profile.c_str(),
                          "--ready-fd", fd.c_str(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // dup2 leaves descriptor 3 without close-on-exec, so it survives the exec although the pipe
    // was made with O_CLOEXEC. The number must match the --ready-fd argument and stay below the
    // closefrom limit of 4.
    posix_spawn_file_actions_adddup2(&actions, readyFd, 3);
    // isDeviceProcess requires the device root as working directory, so starting here is what lets
    // runningSupervisor recognise the process.
    posix_spawn_file_actions_addchdir_np(&actions, root.c_str());
    // Nothing else of ours: an inherited pipe would keep whoever reads our output
    // waiting for as long as the device runs.
    posix_spawn_file_actions_addclosefrom_np(&actions, 4);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own session: the device outlives the command that booted it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    int r = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself, so the message uses r and not errno.
    if (r != 0)
        return Error{"cannot start the supervisor " + program + ": " + std::strerror(r)};
    return pid;
}

// The supervisor's one line: "ready", or "error: ..."; empty when it ended without one.
std::string readLine(int fd, int timeoutMs)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (line.find('\n') == std::string::npos) {
        // Recomputed on each pass, so a line that arrives in several pieces shares one deadline
        // instead of restarting the timeout.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return "error: the shell did not launch within " + std::to_string(timeoutMs / 1000) + " s";
        char buffer[256];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        line.append(buffer, static_cast<std::size_t>(n));
    }
    return line.substr(0, line.find('\n'));
}

} // namespace

fs::path programsFolder()
{
    if (const char* given = std::getenv("NIVORA_DEVICE_PROGRAMS"); given && *given)
        return given;
    return NIVORA_DEVICE_PROGRAMS_DIR;
}

Result<pid_t> bootDevice(DeviceClock clock, const std::string& profile)
{
    if (auto running = runningSupervisor())
        return Error{"the device is already running (supervisor pid " + std::to_string(*running) + ")"};
    if (auto laidOut = layOutDevice(programsFolder() / "killall"); !laidOut)
        return laidOut.error();

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return Error{std::string("pipe: ") + std::strerror(errno)};
    // The parent must close its own write end right after the spawn. While that stayed open,
    // readLine would get no end of file from a supervisor that died silently and would wait the
    // full 60 s.
    auto pid = spawnSupervisor(clock, profile, pipeFds[1]);
    ::close(pipeFds[1]);
    if (!pid) {
        ::close(pipeFds[0]);
        return pid.error();
    }
    std::string line = readLine(pipeFds[0], kBootTimeoutMs);
    ::close(pipeFds[0]);
    if (line == "ready")
        return *pid;
    // Not ready: the device must not stay half up.
    ::kill(*pid, SIGTERM);
    if (!waitForProcessExit(*pid, kStopTimeoutMs))
        ::kill(*pid, SIGKILL);
    ::waitpid(*pid, nullptr, WNOHANG);
    // The prefix is 7 characters, so "error: no display" is reported as "no display (see ...)".
    // The timeout text from readLine carries the same prefix and takes the same path.
    if (line.starts_with("error: "))
        line.erase(0, 7);
    if (line.empty())
        line = "the supervisor ended at start";
    return Error{line + " (see " + devicefs::resolve("/var/log").string() + ")"};
}

Result<void> stopDevice()
{
    auto pid = runningSupervisor();
    if (!pid)
        return Error{"the device is not running"};
    ::kill(*pid, SIGTERM);
    if (!waitForProcessExit(*pid, kStopTimeoutMs))
        return Error{"the device's supervisor (pid " + std::to_string(*pid) + ") did not end within "
                     + std::to_string(kStopTimeoutMs / 1000) + " s"};
    return {};
}

} // namespace nv::sim
