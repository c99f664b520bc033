// device ...: boots, stops and drives a simulated device (its supervisor, its host
// processes and their control interface).

#include "platform/device/DeviceEnvironment.h"
#include "platform/foundation/DeviceFileSystem.h"
#include "platform/foundation/SystemLog.h"
#include "sim/control/ControlClient.h"
#include "sim/device/DeviceBoot.h"
#include "sim/device/DeviceLayout.h"
#include "sim/device/DeviceRecords.h"
#include "sim/device/Hosts.h"
#include "sim/nivoractl/CommandGroup.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <iostream>
#include <span>
#include <stdexcept>

extern char** environ;

namespace nivoractl {
namespace {

constexpr int kAnyCount = -1;

struct DeviceCommand {
    std::string_view name;
    std::string_view arguments;
    int argumentCount; // after the name, or kAnyCount
    std::string_view help;
    void (*run)(const std::vector<std::string>& arguments, const std::string& usage);
};

nv::sim::ControlClient connected()
{
    auto client = nv::sim::ControlClient::connect();
    if (!client)
        throw CommandError(client.error().message);
    return std::move(*client);
}

// The client's errors are answers about the input (an unknown application, a process
// that is not running): bad input, exit status 2.
template <typename T>
T checked(nv::Result<T> result, const std::string& command)
{
    if (!result)
        throw CommandError(command + ": " + result.error().message);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

void boot(const std::vector<std::string>& arguments, const std::string& usage)
{
    nv::sim::DeviceClock clock = nv::sim::DeviceClock::Real;
    if (arguments.size() == 3 && arguments[1] == "--clock" && (arguments[2] == "real" || arguments[2] == "virtual"))
        clock = arguments[2] == "virtual" ? nv::sim::DeviceClock::Virtual : nv::sim::DeviceClock::Real;
    else if (arguments.size() != 1)
        throw CommandError("usage: " + usage);
    if (auto running = nv::sim::runningSupervisor())
        throw CommandError("device boot: the device is already running (supervisor pid " + std::to_string(*running) + ")");
    auto pid = nv::sim::bootDevice(clock);
    if (!pid)
        throw std::runtime_error("device boot: " + pid.error().message);
    std::cout << "the device is running: supervisor pid " << *pid << ", "
              << (clock == nv::sim::DeviceClock::Virtual ? "virtual" : "real") << " clock\n";
}

void stop(const std::vector<std::string>&, const std::string&)
{
    if (auto stopped = nv::sim::stopDevice(); !stopped)
        throw CommandError("device stop: " + stopped.error().message);
    std::cout << "the device stopped\n";
}

void status(const std::vector<std::string>&, const std::string&)
{
    auto client = connected();
    auto processes = checked(client.status(), "device status");
    std::cout << "the device is running: supervisor pid " << *nv::sim::runningSupervisor() << "\n";
    for (const auto& process : processes) {
        std::cout << process.executable << " (" << process.bundleIdentifier << "): " << process.state;
        if (process.pid)
            std::cout << ", pid " << process.pid;
        if (!process.lastEnd.empty())
            std::cout << "; last ended: " << process.lastEnd;
        std::cout << "\n";
    }
}

void requireHost(const std::string& bundle)
{
    if (!nv::sim::hostWithBundle(bundle))
        throw CommandError("unknown bundle identifier " + bundle);
}

void open(const std::vector<std::string>& arguments, const std::string&)
{
    requireHost(arguments[1]);
    auto client = connected();
    checked(client.open(arguments[1]), "device open");
}

void quit(const std::vector<std::string>& arguments, const std::string&)
{
    requireHost(arguments[1]);
    auto client = connected();
    checked(client.quit(arguments[1]), "device quit");
}

void shell(const std::vector<std::string>& arguments, const std::string&)
{
    if (!nv::sim::runningSupervisor())
        throw CommandError("device shell: the device is not running");
    const std::string root = std::filesystem::absolute(nv::devicefs::root()).string();
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        if (!text.starts_with("PATH=") && !text.starts_with(std::string(nv::device::kDeviceRootVariable) + "="))
            environment.push_back(text);
    }
    environment.push_back("PATH=" + nv::sim::devicePath());
    environment.push_back(std::string(nv::device::kDeviceRootVariable) + "=" + root);
    std::vector<char*> envp;
    for (auto& text : environment)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    const char* argv[] = {"sh", "-c", arguments[1].c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, root.c_str());
    pid_t pid = 0;
    int r = ::posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (r != 0)
        throw std::runtime_error(std::string("device shell: cannot run /bin/sh: ") + std::strerror(r));
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    std::cout.flush();
    const int code = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    if (code != 0)
        throw ExitStatus(code);
}

void log(const std::vector<std::string>& arguments, const std::string& usage)
{
    if (arguments.size() > 2)
        throw CommandError("usage: " + usage);
    std::ifstream in(nv::devicefs::resolve(nv::syslog::kLogPath));
    const std::string prefix = arguments.size() == 2 ? arguments[1] + "[" : "";
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with(prefix))
            std::cout << line << "\n";
    }
}

const DeviceCommand kCommands[] = {
    {"boot", "[--clock real|virtual]", kAnyCount,
     "lays the device out if it is new, starts it and returns once the shell has launched (real clock by default)", boot},
    {"stop", "", 0, "ends every process of the device and its bus", stop},
    {"status", "", 0, "the device's processes: state, pid, restarts and how each last ended", status},
    {"open", "BUNDLE_ID", 1, "opens an application, starting its process if needed", open},
    {"quit", "BUNDLE_ID", 1, "ends an application's process; the next open launches it anew", quit},
    {"shell", "COMMAND", 1, "runs /bin/sh -c COMMAND as a process of the device (its folder, its PATH and killall)", shell},
    {"log", "[PROCESS]", kAnyCount, "the system log of the device's processes, or of one", log},
};

std::string usageLine(const DeviceCommand& command)
{
    std::string line = "device " + std::string(command.name);
    if (!command.arguments.empty())
        line += " " + std::string(command.arguments);
    return line;
}

std::string usageText()
{
    std::string text;
    for (const auto& command : kCommands)
        text += "  " + usageLine(command) + "\n      " + std::string(command.help) + "\n";
    return text;
}

void run(const std::vector<std::string>& arguments)
{
    for (const auto& command : kCommands) {
        if (command.name != arguments[0])
            continue;
        const std::string usage = "nivoractl --root DIR " + usageLine(command);
        if (command.argumentCount != kAnyCount && arguments.size() != static_cast<size_t>(command.argumentCount) + 1)
            throw CommandError("usage: " + usage);
        command.run(arguments, usage);
        return;
    }
    throw CommandError("device: unknown command '" + arguments[0] + "' (try nivoractl --help)");
}

const std::string kUsage = usageText();

} // namespace

const CommandGroup deviceCommands{"device", kUsage, run};

} // namespace nivoractl
