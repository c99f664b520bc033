/*
 * Answers Ping from the ProcessIdentity that serveControlInterface registers as the handlers' user
 * data, adding the current process id.
 */
#include "platform/device/control/ControlHandlers.h"

#include "platform/device/ExtensionLoader.h"

#include <unistd.h>

#include <cstdint>

namespace nv::device::control::handlers {

int ping(sd_bus_message* message, void* process, sd_bus_error*)
{
    const auto* identity = static_cast<const ProcessIdentity*>(process);
    return sd_bus_reply_method_return(message, "ssx", identity->executableName.c_str(),
                                      identity->bundleIdentifier.c_str(), static_cast<std::int64_t>(::getpid()));
}

} // namespace nv::device::control::handlers
