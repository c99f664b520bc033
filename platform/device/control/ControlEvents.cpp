/*
 * Unpacks an event's name and arguments from a bus message and hands them to deliverDeviceEvent,
 * replying only once that has returned.
 */
#include "platform/device/control/ControlHandlers.h"

#include "platform/device/control/ControlProtocol.h"
#include "platform/device/control/DeviceEvents.h"

#include <cstdlib>

namespace nv::device::control::handlers {

int event(sd_bus_message* message, void*, sd_bus_error* error)
{
    const char* name = nullptr;
    if (int r = sd_bus_message_read(message, "s", &name); r < 0)
        return r;
    char** strings = nullptr;
    if (int r = sd_bus_message_read_strv(message, &strings); r < 0)
        return r;
    EventArguments arguments;
    // The array and each string in it were allocated for the caller and are freed here once
    // copied. The name belongs to the message and is not freed.
    for (char** s = strings; s && *s; ++s) {
        arguments.emplace_back(*s);
        free(*s);
    }
    free(strings);
    if (auto handled = deliverDeviceEvent(name, arguments); !handled)
        return sd_bus_error_setf(error, kControlError, "%s", handled.error().message.c_str());
    return sd_bus_reply_method_return(message, "");
}

} // namespace nv::device::control::handlers
