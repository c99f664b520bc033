/*
 * Runs the device's processes from one sd-event loop, which watches the children, the timers, the
 * stop signals and the bus connection; its callbacks change the shared Child records and
 * m_foreground. A child is started once it has a pid and launched once its bus name appears, which
 * onNameOwner sees; onExit takes it back to pid 0 and answers whoever was waiting. run() takes the
 * lock, starts the bus and connects before it starts the shell, so the shell's name cannot appear
 * unseen. A stop goes from beginStop through onExit to finish, which ends the loop.
 */
#include "sim/supervisor/Device.h"

#include "platform/device/DeviceEnvironment.h"
#include "platform/device/control/ControlProtocol.h"
#include "platform/device/control/DeviceEvents.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/system/MemoryPolicy.h"
#include "platform/system/SystemLog.h"
#include "platform/notify/NotificationBus.h"
#include "sim/device/DeviceLayout.h"
#include "sim/device/DeviceRecords.h"
#include "sim/supervisor/HostSpawn.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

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

void replyError(PendingCall& call, const std::string& message)
{
    sd_bus_reply_method_errorf(call.get(), control::kControlError, "%s", message.c_str());
}

} // namespace

// LOCK_NB makes flock fail at once while another supervisor holds the lock, instead of waiting for
// it. The lock lasts as long as m_lockFd stays open, and the kernel drops it if the supervisor
// dies.
Result<void> Device::takeLock()
{
    const fs::path lock = NV_TRY(devicefs::resolveForWriting(kDeviceLockPath));
    // O_CLOEXEC keeps the descriptor out of the programs started later: one that inherited it
    // would go on holding the lock after the supervisor died.
    m_lockFd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_lockFd < 0)
        return Error{"cannot open " + lock.string() + ": " + std::strerror(errno)};
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0)
        return Error{"another supervisor runs this device"};
    return recordSupervisor(::getpid());
}

// A bus that is already up is left as it is; finish() stops the bus in either case.
Result<void> Device::startBus()
{
    if (notify::busStatus().ok())
        return {}; // started by hand before the boot: the device takes it over
    auto started = notify::startBus();
    if (!started)
        return started.error();
    return {};
}

// Each sd-bus step runs if the one before it succeeded, so r ends up as the first failure and the
// one check at the end reports it.
Result<void> Device::connect()
{
    auto bus = notify::openBusClient(notify::busAddress());
    if (!bus)
        return bus.error().within("cannot reach the device's bus");
    m_bus = std::move(*bus);
    sd_bus_slot* slot = nullptr;
    int r = sd_bus_match_signal(m_bus.get(), &slot, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                "org.freedesktop.DBus", "NameOwnerChanged", &Device::onNameOwnerChanged, this);
    if (r >= 0) {
        m_nameWatch.reset(slot);
        // The object is added before the name is requested, so a caller that finds the name can
        // already reach the methods.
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
        return notify::busError(r, "cannot serve the device's control interface");
    return {};
}

// Spawns the program and returns without waiting for it to come up: launched stays false until
// onNameOwner sees its bus name. The environment carries the device's current time, so a process
// started after passTime has moved the clock does not have to begin at zero.
Result<void> Device::start(Child& child)
{
    SpawnRequest request{m_options.programs / std::string(child.host.executable),
                         std::string(child.host.executable),
                         {},
                         {{device::kDeviceRootVariable, devicefs::root().string()},
                          {"PATH", devicePath()},
                          {device::kClockVariable, m_options.clock == DeviceClock::Virtual ? "virtual" : "real"},
                          {device::kClockStartVariable, std::to_string(m_time.now())},
                          {device::kProfileVariable, m_options.profile},
                          {memory::kAllocatorSettingsVariable,
                           memory::deviceAllocatorSettings(std::getenv(memory::kAllocatorSettingsVariable))}}};
    auto pid = spawnDeviceProcess(request);
    if (!pid)
        return pid.error();
    child.pid = *pid;
    child.launched = false;
    child.started = Clock::now();
    // A failed record is logged and no more, since the process already runs and can still be
    // watched.
    if (auto recorded = recordProcess(child.host.executable, *pid); !recorded)
        nv::syslog::write("cannot record " + std::string(child.host.executable) + ": " + recorded.error().message);
    sd_event_source* watch = nullptr;
    // The event source keeps the address of the child's record, which stays valid because std::map
    // does not move its elements when others are added. SIGCHLD has to be blocked before this
    // call; run() does that.
    int r = sd_event_add_child(m_event, &watch, *pid, WEXITED, &Device::onChild, &child);
    if (r < 0)
        return Error{"cannot watch " + std::string(child.host.executable) + ": " + std::strerror(-r)};
    child.watch.reset(watch);
    nv::syslog::write("started " + std::string(child.host.executable) + " (pid " + std::to_string(*pid) + ")");
    return {};
}

void Device::scheduleRestart(Child& child)
{
    const double ran = std::chrono::duration<double>(Clock::now() - child.started).count();
    // One run of 10 s or more clears the count, so earlier quick ends do not slow a later restart.
    child.quickEnds = ran >= kSteadyRunSeconds ? 0 : child.quickEnds + 1;
    // The first quick end restarts without delay. The second in a row waits 0.5 * 2^0 = 0.5 s, the
    // third 1 s, and the seventh 0.5 * 2^5 = 16 s, where the cap holds it.
    const double delay = child.quickEnds <= 1
        ? 0
        : std::min(kBackOffCapSeconds, kFirstBackOffSeconds * std::pow(2.0, child.quickEnds - 2));
    nv::syslog::write("restarting " + std::string(child.host.executable) + " in " + std::to_string(delay) + " s");
    sd_event_source* timer = nullptr;
    auto restart = [](sd_event_source*, std::uint64_t, void* userdata) {
        auto* restarting = static_cast<Child*>(userdata);
        // Cleared before the start, because methodStatus shows a child with no pid and a set timer
        // as restarting.
        restarting->restartTimer.reset();
        ++restarting->restarts;
        if (auto started = restarting->device->start(*restarting); !started)
            nv::syslog::write(started.error().message);
        return 0;
    };
    // sd-event counts in microseconds: a delay of 0.5 s becomes 500000.
    if (sd_event_add_time_relative(m_event, &timer, CLOCK_MONOTONIC, static_cast<std::uint64_t>(delay * 1e6), 0,
                                   restart, &child) >= 0)
        child.restartTimer.reset(timer);
}

// Resets the record first, so running() is already false for this child when the replies,
// callbacks and events below go out. Everyone waiting gets an answer here: a pending launch fails
// and a pending quit succeeds.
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
    // The list is taken out before the callbacks run, so one that adds to afterLaunch does not
    // change the list being walked.
    for (auto& then : std::exchange(child.afterLaunch, {}))
        then(Error{std::string(child.host.executable) + " ended before it launched: " + child.lastEnd});
    for (auto& call : child.waitingForExit)
        sd_bus_reply_method_return(call.get(), "");
    child.waitingForExit.clear();

    // During a stop nothing is restarted and the shell hears nothing; the last process to end
    // leads to finish().
    if (m_stopping)
        return finishIfAllEnded();
    // An application that ends in front leaves the home screen there.
    if (m_foreground.frontApplication == child.host.executable) {
        m_foreground.frontApplication.reset();
        if (auto told = tell(kShell.executable, device::control::event::kHome); !told)
            nv::syslog::write(told.error().message);
    }
    // The shell is always there: the device brings it back whenever it ends.
    if (child.host.executable == kShell.executable)
        scheduleRestart(child);
}

// Takes the appearance of a child's bus name as the end of its launch. A name that lost its owner
// is ignored here, because onExit learns of the end from the child watch.
void Device::onNameOwner(const std::string& name, const std::string& owner)
{
    if (owner.empty())
        return;
    for (auto& [executable, child] : m_children) {
        if (name != control::busName(executable) || !child.pid)
            continue;
        child.launched = true;
        for (auto& then : std::exchange(child.afterLaunch, {}))
            then({});
        if (child.host.executable == kShell.executable) {
            // The shell launches locked with the screen on, as after a restart.
            m_foreground.locked = true;
            m_foreground.screenOn = true;
            m_foreground.controlCenterOpen = false;
            // An application in front stays there under the lock screen but is told that it is no
            // longer active; unlock() activates it again.
            if (auto left = leaveFront(false); !left)
                nv::syslog::write("after the shell's launch: " + left.error().message);
            tellStarter("ready");
        }
        if (child.waitingForLaunch.empty())
            continue;
        // One move to the front serves all the Open calls that queued up during the launch, and
        // each gets its outcome.
        auto fronted = bringToFront(child);
        for (auto& call : child.waitingForLaunch) {
            if (fronted)
                sd_bus_reply_method_return(call.get(), "");
            else
                replyError(call, fronted.error().message);
        }
        child.waitingForLaunch.clear();
    }
}

// Writes one line, then closes the descriptor and forgets it. Later calls do nothing, so a shell
// that comes back after a crash does not report ready again.
void Device::tellStarter(const std::string& line)
{
    if (m_options.readyFd < 0)
        return;
    const std::string text = line + "\n";
    [[maybe_unused]] auto written = ::write(m_options.readyFd, text.data(), text.size());
    ::close(m_options.readyFd);
    m_options.readyFd = -1;
}

// An existing record is returned untouched, with its counts and waiting calls; a new one begins
// with pid 0 and has still to be started.
Child& Device::child(const HostApplication& host)
{
    auto [entry, added] = m_children.try_emplace(std::string(host.executable), this, host);
    return entry->second;
}

// A pid alone is not enough: a process that is still launching has not been seen on the bus yet.
bool Device::running(std::string_view executable) const
{
    auto found = m_children.find(executable);
    return found != m_children.end() && found->second.pid && found->second.launched;
}

std::vector<ScreenLayer> Device::screenStack() const
{
    return nv::sim::screenStack(m_foreground, [this](std::string_view executable) { return running(executable); });
}

// The connection is made on first use and kept. A failure is not stored, so the next call tries
// again.
Result<ControlClient*> Device::hosts()
{
    if (!m_hosts) {
        auto client = ControlClient::overBus();
        if (!client)
            return client.error();
        m_hosts.emplace(std::move(*client));
    }
    return &*m_hosts;
}

// Processes that are still launching are left out; they were given a start time by start().
Result<void> Device::passTime(double seconds)
{
    auto hosts = this->hosts();
    if (!hosts)
        return hosts.error();
    std::vector<std::string> processes;
    for (const auto& [executable, child] : m_children) {
        if (running(executable))
            processes.push_back(executable);
    }
    return m_time.pass(seconds, **hosts, processes);
}

// Null means that no record has this bundle, as for an application that was never opened.
Child* Device::childWithBundle(const std::string& bundle)
{
    for (auto& [executable, child] : m_children) {
        if (child.host.bundleIdentifier == bundle)
            return &child;
    }
    return nullptr;
}

// A second stop signal finds m_stopping set and does nothing. The processes end through onExit
// while the loop runs, and those that outlast the grace time get SIGKILL.
void Device::beginStop()
{
    if (m_stopping)
        return;
    m_stopping = true;
    nv::syslog::write("stopping the device");
    for (auto& [executable, child] : m_children) {
        // A pending restart would bring the shell back in the middle of the stop.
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
    // If no process is alive, no exit will come to call this from onExit, so it has to be tried
    // here too.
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
    // The slots are released before the connection they belong to.
    m_object.reset();
    m_nameWatch.reset();
    if (m_bus) {
        sd_bus_detach_event(m_bus.get());
        m_bus.reset();
    }
    if (auto stopped = notify::stopBus(); !stopped)
        nv::syslog::write("stopping the bus: " + stopped.error().message);
    // Errors of the removals are ignored: run() also comes here when a start failed early, before
    // all these records were written.
    std::error_code ec;
    fs::remove_all(devicefs::resolve(kProcessRecordsFolder), ec);
    fs::remove(devicefs::resolve(kSupervisorPidPath), ec);
    fs::remove(devicefs::resolve(kProfileRecordPath), ec);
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

// The signal carries the name, its old owner and its new one; the new owner is empty when the name
// was given up.
int Device::onNameOwnerChanged(sd_bus_message* message, void* device, sd_bus_error*)
{
    const char* name = nullptr;
    const char* previous = nullptr;
    const char* owner = nullptr;
    if (sd_bus_message_read(message, "sss", &name, &previous, &owner) >= 0)
        static_cast<Device*>(device)->onNameOwner(name, owner);
    return 0;
}

int Device::run()
{
    std::error_code ec;
    fs::create_directories(devicefs::resolve(kRunFolder), ec);
    // This failure returns without finish(), which would stop the bus and erase the records of the
    // supervisor that holds the lock.
    if (auto locked = takeLock(); !locked) {
        tellStarter("error: " + locked.error().message);
        return 1;
    }
    if (auto recorded = recordProfile(m_options.profile); !recorded) {
        tellStarter("error: " + recorded.error().message);
        finish();
        return 1;
    }
    // The bus daemon starts before the signals are blocked: it must not inherit that.
    if (auto bus = startBus(); !bus) {
        tellStarter("error: " + bus.error().message);
        finish();
        return 1;
    }
    // sd-event can watch these signals once their normal delivery is blocked. SIGPIPE is ignored
    // so that writing to a starter that has gone gives an error instead of ending the supervisor.
    sigset_t handled;
    sigemptyset(&handled);
    for (int signal : {SIGTERM, SIGINT, SIGCHLD})
        sigaddset(&handled, signal);
    ::sigprocmask(SIG_BLOCK, &handled, nullptr);
    ::signal(SIGPIPE, SIG_IGN);

    if (int r = sd_event_new(&m_event); r < 0) {
        tellStarter(std::string("error: sd_event_new: ") + std::strerror(-r));
        return 1;
    }
    for (int signal : {SIGTERM, SIGINT}) {
        sd_event_source* source = nullptr;
        if (sd_event_add_signal(m_event, &source, signal, &Device::onTerminate, this) >= 0)
            m_signals.emplace_back(source);
    }
    Result<void> ready = connect();
    if (ready)
        ready = start(child(kShell));
    // The loop below runs even after a failed start. With no live process beginStop() finishes at
    // once and the loop returns; otherwise it waits for the exits.
    if (!ready) {
        tellStarter("error: " + ready.error().message);
        beginStop();
    }
    int r = sd_event_loop(m_event);
    m_signals.clear();
    sd_event_unref(m_event);
    return r < 0 ? 1 : 0;
}

} // namespace nv::sim
