#include "sim/supervisor/Supervisor.h"

#include "platform/device/DeviceEnvironment.h"
#include "platform/device/control/ControlProtocol.h"
#include "platform/foundation/DeviceFileSystem.h"
#include "platform/foundation/SystemLog.h"
#include "platform/notify/NotificationBus.h"
#include "platform/notify/SdBus.h"
#include "sim/device/DeviceLayout.h"
#include "sim/device/DeviceRecords.h"
#include "sim/device/Hosts.h"
#include "sim/supervisor/HostSpawn.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <systemd/sd-event.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace nv::sim {
namespace {

namespace fs = std::filesystem;
namespace control = nv::device::control;
using Clock = std::chrono::steady_clock;

// A shell that ran at least this long before it ended restarts at once; one that
// ends sooner again and again waits longer each time, up to the cap.
constexpr double kSteadyRunSeconds = 10;
constexpr double kFirstBackOffSeconds = 0.5;
constexpr double kBackOffCapSeconds = 16;
// How long processes get to end on SIGTERM before they are killed.
constexpr std::uint64_t kStopGraceMicroseconds = 5'000'000;

struct SourceUnref {
    void operator()(sd_event_source* source) const { sd_event_source_unref(source); }
};
using EventSource = std::unique_ptr<sd_event_source, SourceUnref>;
struct MessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
// A method call whose answer waits for an event (a launch, an exit).
using PendingCall = std::unique_ptr<sd_bus_message, MessageUnref>;

class Device;

struct Child {
    Child(Device* owner, HostApplication application) : device(owner), host(application) {}

    Device* device;
    HostApplication host;
    pid_t pid = 0;
    EventSource watch;
    EventSource restartTimer;
    Clock::time_point started;
    bool launched = false;
    int restarts = 0;
    int quickEnds = 0;
    std::string lastEnd;
    std::vector<PendingCall> waitingForLaunch;
    std::vector<PendingCall> waitingForExit;
};

void replyError(PendingCall& call, const std::string& message)
{
    sd_bus_reply_method_errorf(call.get(), control::kControlError, "%s", message.c_str());
}

class Device {
public:
    explicit Device(const SupervisorOptions& options) : m_options(options) {}
    int run();

private:
    static const sd_bus_vtable kVtable[];

    Result<void> takeLock();
    Result<void> startBus();
    Result<void> connect();
    Result<void> start(Child& child);
    void scheduleRestart(Child& child);
    void onExit(Child& child, const siginfo_t& info);
    void onNameOwner(const std::string& name, const std::string& owner);
    void beginStop();
    void finishIfAllEnded();
    void finish();
    void tellStarter(const std::string& line);
    Child* childWithBundle(const std::string& bundle);

    static int onChild(sd_event_source*, const siginfo_t* info, void* child);
    static int onTerminate(sd_event_source*, const struct signalfd_siginfo*, void* device);
    static int onNameOwnerChanged(sd_bus_message* message, void* device, sd_bus_error*);
    static int methodStatus(sd_bus_message* message, void* device, sd_bus_error*);
    static int methodOpen(sd_bus_message* message, void* device, sd_bus_error*);
    static int methodQuit(sd_bus_message* message, void* device, sd_bus_error*);

    SupervisorOptions m_options;
    sd_event* m_event = nullptr;
    notify::BusHandle m_bus;
    notify::SlotHandle m_object;
    notify::SlotHandle m_nameWatch;
    EventSource m_stopTimer;
    std::vector<EventSource> m_signals;
    std::map<std::string, Child, std::less<>> m_children; // by executable
    int m_lockFd = -1;
    bool m_stopping = false;
};

const sd_bus_vtable Device::kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Status", "", "a(ssxss)", Device::methodStatus, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Open", "s", "", Device::methodOpen, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Quit", "s", "", Device::methodQuit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

Result<void> Device::takeLock()
{
    const fs::path lock = devicefs::resolve(kDeviceLockPath);
    m_lockFd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_lockFd < 0 || ::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0)
        return Error{"another supervisor runs this device"};
    const fs::path pidFile = devicefs::resolve(kSupervisorPidPath);
    const fs::path temporary = pidFile.string() + ".new";
    FILE* out = std::fopen(temporary.c_str(), "w");
    if (!out)
        return Error{"cannot write " + pidFile.string()};
    std::fprintf(out, "%d\n", static_cast<int>(::getpid()));
    std::fclose(out);
    std::error_code ec;
    fs::rename(temporary, pidFile, ec);
    return {};
}

Result<void> Device::startBus()
{
    if (notify::busStatus().ok())
        return {}; // started by hand before the boot: the device takes it over
    auto started = notify::startBus();
    if (!started)
        return started.error();
    return {};
}

Result<void> Device::connect()
{
    std::string error;
    m_bus = notify::openBusClient(notify::busAddress(), error);
    if (!m_bus)
        return Error{"cannot reach the device's bus: " + error};
    sd_bus_slot* slot = nullptr;
    int r = sd_bus_match_signal(m_bus.get(), &slot, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                "org.freedesktop.DBus", "NameOwnerChanged", &Device::onNameOwnerChanged, this);
    if (r >= 0) {
        m_nameWatch.reset(slot);
        r = sd_bus_add_object_vtable(m_bus.get(), &slot, control::kObjectPath, control::kSupervisorInterface, kVtable,
                                     this);
    }
    if (r >= 0) {
        m_object.reset(slot);
        r = sd_bus_request_name(m_bus.get(), control::busName(control::kSupervisorProcess).c_str(), 0);
    }
    if (r >= 0)
        r = sd_bus_attach_event(m_bus.get(), m_event, SD_EVENT_PRIORITY_NORMAL);
    if (r < 0)
        return Error{"cannot serve the device's control interface: " + notify::busErrorText(r)};
    return {};
}

Result<void> Device::start(Child& child)
{
    SpawnRequest request{m_options.programs / std::string(child.host.executable),
                         std::string(child.host.executable),
                         {},
                         {{device::kDeviceRootVariable, devicefs::root().string()},
                          {"PATH", devicePath()},
                          {device::kClockVariable, m_options.clock == DeviceClock::Virtual ? "virtual" : "real"}}};
    auto pid = spawnDeviceProcess(request);
    if (!pid)
        return pid.error();
    child.pid = *pid;
    child.launched = false;
    child.started = Clock::now();
    recordProcess(child.host.executable, *pid);
    sd_event_source* watch = nullptr;
    int r = sd_event_add_child(m_event, &watch, *pid, WEXITED, &Device::onChild, &child);
    if (r < 0)
        return Error{"cannot watch " + std::string(child.host.executable) + ": " + notify::busErrorText(r)};
    child.watch.reset(watch);
    nv::syslog::write("started " + std::string(child.host.executable) + " (pid " + std::to_string(*pid) + ")");
    return {};
}

void Device::scheduleRestart(Child& child)
{
    const double ran = std::chrono::duration<double>(Clock::now() - child.started).count();
    child.quickEnds = ran >= kSteadyRunSeconds ? 0 : child.quickEnds + 1;
    const double delay = child.quickEnds <= 1
        ? 0
        : std::min(kBackOffCapSeconds, kFirstBackOffSeconds * std::pow(2.0, child.quickEnds - 2));
    nv::syslog::write("restarting " + std::string(child.host.executable) + " in " + std::to_string(delay) + " s");
    sd_event_source* timer = nullptr;
    auto restart = [](sd_event_source*, std::uint64_t, void* userdata) {
        auto* restarting = static_cast<Child*>(userdata);
        restarting->restartTimer.reset();
        ++restarting->restarts;
        if (auto started = restarting->device->start(*restarting); !started)
            nv::syslog::write(started.error().message);
        return 0;
    };
    if (sd_event_add_time_relative(m_event, &timer, CLOCK_MONOTONIC, static_cast<std::uint64_t>(delay * 1e6), 0,
                                   restart, &child) >= 0)
        child.restartTimer.reset(timer);
}

void Device::onExit(Child& child, const siginfo_t& info)
{
    child.lastEnd = describeEnd(info.si_code, info.si_status);
    nv::syslog::write(std::string(child.host.executable) + " (pid " + std::to_string(child.pid) + ") ended: "
                      + child.lastEnd);
    child.pid = 0;
    child.launched = false;
    child.watch.reset();
    forgetProcess(child.host.executable);
    for (auto& call : child.waitingForLaunch)
        replyError(call, std::string(child.host.executable) + " ended before it launched: " + child.lastEnd);
    child.waitingForLaunch.clear();
    for (auto& call : child.waitingForExit)
        sd_bus_reply_method_return(call.get(), "");
    child.waitingForExit.clear();

    if (m_stopping)
        return finishIfAllEnded();
    // The shell is always there: the device brings it back whenever it ends.
    if (child.host.executable == kShell.executable)
        scheduleRestart(child);
}

void Device::onNameOwner(const std::string& name, const std::string& owner)
{
    if (owner.empty())
        return;
    for (auto& [executable, child] : m_children) {
        if (name != control::busName(executable) || !child.pid)
            continue;
        child.launched = true;
        for (auto& call : child.waitingForLaunch)
            sd_bus_reply_method_return(call.get(), "");
        child.waitingForLaunch.clear();
        if (child.host.executable == kShell.executable)
            tellStarter("ready");
    }
}

void Device::tellStarter(const std::string& line)
{
    if (m_options.readyFd < 0)
        return;
    const std::string text = line + "\n";
    [[maybe_unused]] auto written = ::write(m_options.readyFd, text.data(), text.size());
    ::close(m_options.readyFd);
    m_options.readyFd = -1;
}

Child* Device::childWithBundle(const std::string& bundle)
{
    for (auto& [executable, child] : m_children) {
        if (child.host.bundleIdentifier == bundle)
            return &child;
    }
    return nullptr;
}

void Device::beginStop()
{
    if (m_stopping)
        return;
    m_stopping = true;
    nv::syslog::write("stopping the device");
    for (auto& [executable, child] : m_children) {
        child.restartTimer.reset();
        if (child.pid)
            ::kill(child.pid, SIGTERM);
    }
    sd_event_source* timer = nullptr;
    auto killRemaining = [](sd_event_source*, std::uint64_t, void* userdata) {
        auto* device = static_cast<Device*>(userdata);
        for (auto& [executable, child] : device->m_children) {
            if (child.pid) {
                nv::syslog::write(executable + " did not end on SIGTERM; killing it");
                ::kill(child.pid, SIGKILL);
            }
        }
        return 0;
    };
    if (sd_event_add_time_relative(m_event, &timer, CLOCK_MONOTONIC, kStopGraceMicroseconds, 0, killRemaining, this) >= 0)
        m_stopTimer.reset(timer);
    finishIfAllEnded();
}

void Device::finishIfAllEnded()
{
    bool running = std::any_of(m_children.begin(), m_children.end(), [](const auto& entry) { return entry.second.pid != 0; });
    if (!running)
        finish();
}

void Device::finish()
{
    m_stopTimer.reset();
    m_object.reset();
    m_nameWatch.reset();
    if (m_bus) {
        sd_bus_detach_event(m_bus.get());
        m_bus.reset();
    }
    if (auto stopped = notify::stopBus(); !stopped)
        nv::syslog::write("stopping the bus: " + stopped.error().message);
    std::error_code ec;
    fs::remove_all(devicefs::resolve(kProcessRecordsFolder), ec);
    fs::remove(devicefs::resolve(kSupervisorPidPath), ec);
    fs::remove(devicefs::resolve(kDeviceLockPath), ec);
    nv::syslog::write("the device stopped");
    sd_event_exit(m_event, 0);
}

int Device::onChild(sd_event_source*, const siginfo_t* info, void* userdata)
{
    auto* child = static_cast<Child*>(userdata);
    child->device->onExit(*child, *info);
    return 0;
}

int Device::onTerminate(sd_event_source*, const struct signalfd_siginfo*, void* device)
{
    static_cast<Device*>(device)->beginStop();
    return 0;
}

int Device::onNameOwnerChanged(sd_bus_message* message, void* device, sd_bus_error*)
{
    const char* name = nullptr;
    const char* previous = nullptr;
    const char* owner = nullptr;
    if (sd_bus_message_read(message, "sss", &name, &previous, &owner) >= 0)
        static_cast<Device*>(device)->onNameOwner(name, owner);
    return 0;
}

int Device::methodStatus(sd_bus_message* message, void* userdata, sd_bus_error*)
{
    auto* device = static_cast<Device*>(userdata);
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(message, &reply);
    if (r < 0)
        return r;
    PendingCall owned(reply);
    r = sd_bus_message_open_container(reply, 'a', "(ssxss)");
    for (const auto& [executable, child] : device->m_children) {
        std::string state = child.pid ? (child.launched ? "running" : "launching")
                                      : (child.restartTimer ? "restarting" : "ended");
        if (child.restarts)
            state += ", restarted " + std::to_string(child.restarts) + (child.restarts == 1 ? " time" : " times");
        if (r >= 0)
            r = sd_bus_message_append(reply, "(ssxss)", executable.c_str(), std::string(child.host.bundleIdentifier).c_str(),
                                      static_cast<std::int64_t>(child.pid), state.c_str(), child.lastEnd.c_str());
    }
    if (r >= 0)
        r = sd_bus_message_close_container(reply);
    if (r < 0)
        return r;
    return sd_bus_send(nullptr, reply, nullptr);
}

int Device::methodOpen(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    auto* device = static_cast<Device*>(userdata);
    const char* bundle = nullptr;
    int r = sd_bus_message_read(message, "s", &bundle);
    if (r < 0)
        return r;
    auto host = hostWithBundle(bundle);
    if (!host)
        return sd_bus_error_setf(error, control::kControlError, "unknown bundle identifier %s", bundle);
    auto [entry, added] = device->m_children.try_emplace(std::string(host->executable), device, *host);
    Child& child = entry->second;
    if (child.pid && child.launched)
        return sd_bus_reply_method_return(message, "");
    if (!child.pid) {
        if (auto started = device->start(child); !started)
            return sd_bus_error_setf(error, control::kControlError, "%s", started.error().message.c_str());
    }
    child.waitingForLaunch.emplace_back(sd_bus_message_ref(message));
    return 1;
}

int Device::methodQuit(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    auto* device = static_cast<Device*>(userdata);
    const char* bundle = nullptr;
    int r = sd_bus_message_read(message, "s", &bundle);
    if (r < 0)
        return r;
    auto host = hostWithBundle(bundle);
    if (!host)
        return sd_bus_error_setf(error, control::kControlError, "unknown bundle identifier %s", bundle);
    if (host->executable == kShell.executable)
        return sd_bus_error_setf(error, control::kControlError, "the shell cannot be quit");
    Child* child = device->childWithBundle(bundle);
    if (!child || !child->pid)
        return sd_bus_reply_method_return(message, "");
    ::kill(child->pid, SIGTERM);
    child->waitingForExit.emplace_back(sd_bus_message_ref(message));
    return 1;
}

int Device::run()
{
    std::error_code ec;
    fs::create_directories(devicefs::resolve(kRunFolder), ec);
    if (auto locked = takeLock(); !locked) {
        tellStarter("error: " + locked.error().message);
        return 1;
    }
    // The bus daemon starts before the signals are blocked: it must not inherit that.
    if (auto bus = startBus(); !bus) {
        tellStarter("error: " + bus.error().message);
        finish();
        return 1;
    }
    sigset_t handled;
    sigemptyset(&handled);
    for (int signal : {SIGTERM, SIGINT, SIGCHLD})
        sigaddset(&handled, signal);
    ::sigprocmask(SIG_BLOCK, &handled, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    if (int r = sd_event_new(&m_event); r < 0) {
        tellStarter("error: sd_event_new: " + notify::busErrorText(r));
        return 1;
    }
    for (int signal : {SIGTERM, SIGINT}) {
        sd_event_source* source = nullptr;
        if (sd_event_add_signal(m_event, &source, signal, &Device::onTerminate, this) >= 0)
            m_signals.emplace_back(source);
    }
    Result<void> ready = connect();
    if (ready) {
        auto [entry, added] = m_children.try_emplace(std::string(kShell.executable), this, kShell);
        ready = start(entry->second);
    }
    if (!ready) {
        tellStarter("error: " + ready.error().message);
        beginStop();
    }
    int r = sd_event_loop(m_event);
    m_signals.clear();
    sd_event_unref(m_event);
    return r < 0 ? 1 : 0;
}

} // namespace

int runSupervisor(const SupervisorOptions& options)
{
    devicefs::setRoot(options.root);
    nv::syslog::setProcessName(std::string(kSupervisorName));
    return Device(options).run();
}

} // namespace nv::sim
