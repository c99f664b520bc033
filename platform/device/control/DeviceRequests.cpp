/*
 * Sends the supervisor a one-way method call over the bus this process already serves, with each
 * argument appended as a string.
 */
#include "platform/device/control/DeviceRequests.h"

#include "platform/device/control/ControlProtocol.h"
#include "platform/device/control/ControlServer.h"

#include <systemd/sd-bus.h>

#include <cstring>
#include <string>

namespace nv::device::control {

Result<void> askDevice(std::string_view method, const std::vector<std::string>& arguments)
{
    sd_bus* bus = servedBus();
    if (!bus)
        return Error{"this process is not part of a device"};
    sd_bus_message* message = nullptr;
    // sd-bus needs a terminated C string, which a string_view does not promise.
    const std::string methodName(method);
    int r = sd_bus_message_new_method_call(bus, &message, busName(kSupervisorProcess).c_str(), kObjectPath,
                                           kSupervisorInterface, methodName.c_str());
    for (const std::string& argument : arguments) {
        if (r >= 0)
            r = sd_bus_message_append(message, "s", argument.c_str());
    }
    // Marks the call as wanting no reply, so success here means only that the message was accepted
    // for sending; a refusal by the supervisor does not come back.
    if (r >= 0)
        r = sd_bus_message_set_expect_reply(message, 0);
    if (r >= 0)
        r = sd_bus_send(bus, message, nullptr);
    // Reached on failure too; unref accepts the null message left by a failed creation.
    sd_bus_message_unref(message);
    if (r < 0)
        return Error{"cannot ask the device to " + methodName + ": " + std::strerror(-r)};
    return {};
}

} // namespace nv::device::control
