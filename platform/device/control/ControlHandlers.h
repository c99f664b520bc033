#pragma once
// The methods of a host's control interface, one file per concern; ControlServer.cpp
// lists them in its table. Each is an sd-bus method handler.

#include <systemd/sd-bus.h>

namespace nv::device::control::handlers {

// Ping() -> (s executable, s bundle identifier, x pid)
int ping(sd_bus_message* message, void* process, sd_bus_error* error);

} // namespace nv::device::control::handlers
