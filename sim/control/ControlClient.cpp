#include "sim/control/ControlClient.h"

#include "platform/device/control/ControlProtocol.h"
#include "platform/notify/NotificationBus.h"
#include "sim/device/DeviceRecords.h"

namespace nv::sim {
namespace {

namespace control = nv::device::control;

// Launching a process takes seconds on a loaded machine, and far longer under the
// sanitizers; a device that never answers still fails.
constexpr std::chrono::seconds kLaunchTimeout{120};

} // namespace

Result<ControlClient> ControlClient::connect()
{
    if (!runningSupervisor())
        return Error{"the device is not running (boot it with: nivoractl --root DIR device boot)"};
    std::string error;
    notify::BusHandle bus = notify::openBusClient(notify::busAddress(), error);
    if (!bus)
        return Error{"the device's bus does not answer: " + error};
    return ControlClient(std::move(bus));
}

Result<ControlClient::Message> ControlClient::call(const std::string& process, const char* method,
                                                   const Arguments& arguments, std::chrono::seconds timeout)
{
    const bool supervisor = process == control::kSupervisorProcess;
    sd_bus_message* raw = nullptr;
    int r = sd_bus_message_new_method_call(m_bus.get(), &raw, control::busName(process).c_str(), control::kObjectPath,
                                           supervisor ? control::kSupervisorInterface : control::kProcessInterface,
                                           method);
    Message request(raw);
    if (r >= 0 && arguments)
        r = arguments(request.get());
    if (r < 0)
        return Error{std::string("cannot ask ") + process + " for " + method + ": " + notify::busErrorText(r)};

    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    r = sd_bus_call(m_bus.get(), request.get(), std::chrono::microseconds(timeout).count(), &error, &reply);
    if (r < 0) {
        std::string text;
        if (sd_bus_error_has_name(&error, control::kControlError))
            text = error.message ? error.message : "";
        else if (sd_bus_error_has_name(&error, "org.freedesktop.DBus.Error.ServiceUnknown"))
            text = process + " is not running";
        else
            text = process + " did not answer " + method + ": " + (error.message ? error.message : notify::busErrorText(r));
        sd_bus_error_free(&error);
        return Error{text};
    }
    return Message(reply);
}

Result<std::vector<ProcessStatus>> ControlClient::status()
{
    auto reply = call(std::string(control::kSupervisorProcess), "Status");
    if (!reply)
        return reply.error();
    std::vector<ProcessStatus> processes;
    int r = sd_bus_message_enter_container(reply->get(), 'a', "(ssxss)");
    const char* executable = nullptr;
    const char* bundle = nullptr;
    std::int64_t pid = 0;
    const char* state = nullptr;
    const char* lastEnd = nullptr;
    while (r >= 0 && (r = sd_bus_message_read(reply->get(), "(ssxss)", &executable, &bundle, &pid, &state, &lastEnd)) > 0)
        processes.push_back({executable, bundle, static_cast<pid_t>(pid), state, lastEnd});
    if (r < 0)
        return Error{"the supervisor's status is malformed: " + notify::busErrorText(r)};
    return processes;
}

Result<void> ControlClient::open(const std::string& bundleIdentifier)
{
    auto reply = call(std::string(control::kSupervisorProcess), "Open",
                      [&](sd_bus_message* m) { return sd_bus_message_append(m, "s", bundleIdentifier.c_str()); },
                      kLaunchTimeout);
    if (!reply)
        return reply.error();
    return {};
}

Result<void> ControlClient::quit(const std::string& bundleIdentifier)
{
    auto reply = call(std::string(control::kSupervisorProcess), "Quit",
                      [&](sd_bus_message* m) { return sd_bus_message_append(m, "s", bundleIdentifier.c_str()); });
    if (!reply)
        return reply.error();
    return {};
}

Result<HostPing> ControlClient::ping(const std::string& executable)
{
    auto reply = call(executable, "Ping");
    if (!reply)
        return reply.error();
    const char* name = nullptr;
    const char* bundle = nullptr;
    std::int64_t pid = 0;
    if (int r = sd_bus_message_read(reply->get(), "ssx", &name, &bundle, &pid); r < 0)
        return Error{executable + "'s answer is malformed: " + notify::busErrorText(r)};
    return HostPing{name, bundle, static_cast<pid_t>(pid)};
}

} // namespace nv::sim
