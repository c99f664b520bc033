#pragma once
// The control interface a host serves (ControlProtocol.h): its methods run on the
// main run loop, between the loop's own work, as a person's input would arrive.

#include "platform/device/ExtensionLoader.h"
#include "platform/foundation/Result.h"

struct sd_bus;

namespace nv::device::control {

// Connects to the device's bus, takes the process's well-known name and serves its
// methods from the main run loop for the rest of the process. Once per process.
Result<void> serveControlInterface(const ProcessIdentity& process);

// The bus the interface is served on; nullptr before it is served.
sd_bus* servedBus();

} // namespace nv::device::control
