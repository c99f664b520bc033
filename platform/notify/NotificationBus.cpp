/*
 * Starts, stops and checks a dbus-daemon that serves one device folder. What is known about the
 * daemon lives in files there, not in memory, so a different process can stop or query it later.
 * startBus() clears old records, writes the configuration, spawns the daemon, waits for it to
 * print its address, tries a connection and only then records the pid and address. stopBus() and
 * busStatus() begin with recordedDaemon(), which checks that the recorded pid still belongs to
 * this daemon.
 */
#include "platform/notify/NotificationBus.h"

#include "platform/system/DeviceFileSystem.h"
#include "platform/foundation/SystemError.h"
#include "platform/notify/SdBus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

extern char** environ;

namespace nv::notify {
namespace {

namespace fs = std::filesystem;

constexpr int kStartTimeoutMs = 5000;
// Applies to each wait: stopBus() may wait once after SIGTERM and again after SIGKILL, 10 s in
// total.
constexpr int kStopTimeoutMs = 5000;

// Goes through the input once and writes to a new string, so the ampersand of an entity just
// written is not escaped again.
std::string xmlEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::string configText(const fs::path& socket)
{
    // Only processes of the daemon's own user may connect (EXTERNAL authentication
    // with no other user allowed); they may send and receive signals, and method
    // calls reach the device's processes (their control interfaces); nothing is
    // eavesdropped.
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <listen>" + xmlEscaped(unixSocketAddress(socket.string())) + "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\"/>\n"
           "    <allow receive_type=\"signal\"/>\n"
           "    <allow receive_type=\"method_call\"/>\n"
           "    <allow receive_type=\"method_return\"/>\n"
           "    <allow receive_type=\"error\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

// A file that is missing or cannot be opened gives an empty string, which callers treat as nothing
// recorded.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Result<void> writeFile(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::trunc);
    out << text;
    // Closing flushes the buffered text, so the check below also catches a write that fails only
    // at that point.
    out.close();
    if (!out)
        return Error{ErrorKind::IO, "cannot write " + path.string()};
    return {};
}

// The recorded daemon, when that pid is still a dbus-daemon running our config (a
// pid may have been reused by an unrelated process since).
std::optional<pid_t> recordedDaemon()
{
    std::string pidText = readFile(devicefs::resolve(kBusPidPath));
    pid_t pid = static_cast<pid_t>(std::atol(pidText.c_str()));
    // atol gives 0 for empty or non-numeric text. Zero and negative values must not get through,
    // because kill() would take them as process groups.
    if (pid <= 0)
        return std::nullopt;
    std::string cmdline = readFile("/proc/" + std::to_string(pid) + "/cmdline");
    // Has to be the same text as the argument spawnDaemon() passes, or a running daemon would not
    // be recognised.
    std::string expected = "--config-file=" + devicefs::resolve(kBusConfigPath).string();
    if (cmdline.find("dbus-daemon") == std::string::npos || cmdline.find(expected) == std::string::npos)
        return std::nullopt;
    return pid;
}

// A file that is already gone is no error here. The configuration and the log stay in place.
void removeRecords()
{
    std::error_code ignored;
    fs::remove(devicefs::resolve(kBusPidPath), ignored);
    fs::remove(devicefs::resolve(kBusAddressPath), ignored);
    fs::remove(devicefs::resolve(kBusSocketPath), ignored);
}

std::string lastLogLine()
{
    std::string log = readFile(devicefs::resolve(kBusLogPath));
    // Trailing newlines go first, or the search below would stop at the last one and return an
    // empty line: "a\nb\n" gives "b".
    while (!log.empty() && log.back() == '\n')
        log.pop_back();
    auto start = log.rfind('\n');
    return start == std::string::npos ? log : log.substr(start + 1);
}

// Waits for the process to end (it need not be our child), then reaps it if it is.
bool waitForExit(pid_t pid, int timeoutMs)
{
    // A pidfd becomes readable when its process ends, whether or not it is a child. ESRCH means
    // the process no longer exists and counts as ended; a timeout or another error counts as not
    // ended.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0)
        return errno == ESRCH;
    pollfd p{pidfd, POLLIN, 0};
    int ready = ::poll(&p, 1, timeoutMs);
    ::close(pidfd);
    ::waitpid(pid, nullptr, WNOHANG);
    return ready > 0;
}

// Reads the first line the daemon prints (its address, once it listens).
Result<std::string> readAddressLine(int fd, pid_t daemon)
{
    std::string line;
    // One deadline covers the whole line, so output arriving in pieces cannot stretch the wait:
    // after 2 s, the next poll gets at most 3000 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (line.find('\n') == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        // The daemon is killed and reaped here, so the caller has no process to clean up when this
        // fails.
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            ::kill(daemon, SIGKILL);
            waitForExit(daemon, kStopTimeoutMs);
            return Error{ErrorKind::IO, "dbus-daemon did not start listening within 5 s"};
        }
        char buffer[256];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // End of file means that no process holds the write end any more. This works only because
        // startBus() closes its own copy before calling.
        if (n <= 0) {
            ::waitpid(daemon, nullptr, 0);
            return Error{ErrorKind::IO, "dbus-daemon exited at start: " + lastLogLine()};
        }
        line.append(buffer, static_cast<std::size_t>(n));
    }
    return line.substr(0, line.find('\n'));
}

Result<pid_t> spawnDaemon(const fs::path& config, const fs::path& log, int addressFd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Number 3 must agree with --print-address=3 below. The duplicate does not inherit the pipe's
    // close-on-exec flag, so it stays open in the daemon.
    posix_spawn_file_actions_adddup2(&actions, addressFd, 3);
    // Nothing else of the starter's: an inherited pipe end would keep whoever reads
    // the starter's output waiting for as long as the bus runs.
    posix_spawn_file_actions_addclosefrom_np(&actions, 4);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own session: the daemon outlives the command that started it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    std::string configArg = "--config-file=" + config.string();
    // With --nofork the daemon keeps the spawned pid, which is the one that gets recorded,
    // signalled and waited for.
    const char* argv[] = {"dbus-daemon", configArg.c_str(), "--nofork", "--print-address=3", nullptr};
    pid_t pid = 0;
    int r = ::posix_spawnp(&pid, "dbus-daemon", &actions, &attributes, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (r != 0)
        return systemError(r, "cannot run dbus-daemon (package dbus-daemon)");
    return pid;
}

} // namespace

std::string busAddress()
{
    return unixSocketAddress(devicefs::resolve(kBusSocketPath).string());
}

Result<BusInfo> startBus()
{
    if (auto running = busStatus(); running.ok())
        return Error{ErrorKind::Refused, "the notification bus is already running (pid " + std::to_string(running->pid) + ")"};

    // The daemon makes its socket and log where it is told, and this writes its
    // configuration and records: none of them may lead out of the device folder.
    const fs::path socket = NV_TRY(devicefs::resolveForWriting(kBusSocketPath));
    const fs::path config = NV_TRY(devicefs::resolveForWriting(kBusConfigPath));
    const fs::path log = NV_TRY(devicefs::resolveForWriting(kBusLogPath));
    const fs::path pidRecord = NV_TRY(devicefs::resolveForWriting(kBusPidPath));
    const fs::path addressRecord = NV_TRY(devicefs::resolveForWriting(kBusAddressPath));
    // sun_path must also hold the terminating null: with the 108 bytes it has on Linux, a path of
    // 107 characters passes and one of 108 is refused.
    if (socket.string().size() >= sizeof(sockaddr_un{}.sun_path))
        return Error{ErrorKind::Refused, "the device folder's path is too long for the bus socket: " + socket.string()};
    std::error_code ec;
    fs::create_directories(socket.parent_path(), ec);
    if (ec)
        return systemError(ec, "cannot create " + socket.parent_path().string());
    removeRecords();

    NV_TRY(writeFile(config, configText(socket)));

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return systemError(errno, "pipe");
    auto spawned = spawnDaemon(config, log, pipeFds[1]);
    ::close(pipeFds[1]);
    if (!spawned) {
        ::close(pipeFds[0]);
        return spawned.error();
    }
    // On failure readAddressLine() has already dealt with the daemon, so only the error is passed
    // on.
    auto address = readAddressLine(pipeFds[0], *spawned);
    ::close(pipeFds[0]);
    if (!address)
        return address.error();

    // A printed address is not taken as proof that clients can connect, so one connection is tried
    // before anything is recorded.
    if (auto client = openBusClient(busAddress()); !client) {
        ::kill(*spawned, SIGTERM);
        waitForExit(*spawned, kStopTimeoutMs);
        return Error{ErrorKind::IO, "the new notification bus does not answer: " + client.error().message};
    }
    NV_TRY(writeFile(pidRecord, std::to_string(*spawned) + "\n"));
    NV_TRY(writeFile(addressRecord, *address + "\n"));
    return BusInfo{*spawned, *address};
}

Result<void> stopBus()
{
    auto pid = recordedDaemon();
    if (!pid) {
        // Records left by a daemon that has ended are cleared even though the call reports
        // NotFound.
        removeRecords();
        return Error{ErrorKind::NotFound, "the notification bus is not running"};
    }
    ::kill(*pid, SIGTERM);
    if (!waitForExit(*pid, kStopTimeoutMs)) {
        ::kill(*pid, SIGKILL);
        // If the process outlasts SIGKILL too, the records are kept, so a later call can still
        // find it.
        if (!waitForExit(*pid, kStopTimeoutMs))
            return Error{ErrorKind::IO, "the notification bus (pid " + std::to_string(*pid) + ") did not end"};
    }
    removeRecords();
    return {};
}

Result<BusInfo> busStatus()
{
    auto pid = recordedDaemon();
    if (!pid)
        return Error{ErrorKind::NotFound, "the notification bus is not running"};
    // Tells a daemon that runs but does not answer (IO) from one that is not there (NotFound).
    if (auto client = openBusClient(busAddress()); !client)
        return Error{ErrorKind::IO, "the notification bus (pid " + std::to_string(*pid) + ") does not answer: "
                                        + client.error().message};
    std::string address = readFile(devicefs::resolve(kBusAddressPath));
    // Takes off the newline that startBus() adds when it writes the record.
    while (!address.empty() && address.back() == '\n')
        address.pop_back();
    return BusInfo{*pid, address};
}

} // namespace nv::notify
