#pragma once
// The device's supervisor: one process per device folder. It starts the device's
// notification bus and its shell, starts the other applications when the device
// opens them, restarts the shell whenever it ends (with a back-off, so a shell that
// dies at launch cannot pin the CPU), and serves the device's own control interface
// (ControlProtocol.h). SIGTERM ends every process it started, then the bus, and
// removes what it recorded.

#include "sim/device/DeviceClock.h"

#include <filesystem>
#include <string>

namespace nv::sim {

struct SupervisorOptions {
    std::filesystem::path root;
    std::filesystem::path programs; // where the host programs are
    DeviceClock clock = DeviceClock::Real;
    std::string profile = "iphone"; // a device profile's name, given to every process
    int readyFd = -1; // gets "ready\n" once the shell has launched, or "error: ...\n"
};

// Runs the device until it is stopped; returns the exit status.
int runSupervisor(const SupervisorOptions& options);

} // namespace nv::sim
