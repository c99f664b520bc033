#pragma once
// The device's notification bus: a private dbus-daemon per simulated device, run
// with our own configuration and listening on a unix socket in the device folder.
// Every process of the device reaches the system-wide notify center through it.
// The daemon's pid and address are recorded in the device folder, so that any
// process (the simulator's tools included) can find, check and stop it.

#include "platform/foundation/Result.h"

#include <sys/types.h>

#include <string>

namespace nv::notify {

// Device paths of the bus's files.
inline constexpr const char* kBusSocketPath = "/var/run/nivora/notify-bus.socket";
inline constexpr const char* kBusConfigPath = "/var/run/nivora/notify-bus.conf";
inline constexpr const char* kBusPidPath = "/var/run/nivora/notify-bus.pid";
inline constexpr const char* kBusAddressPath = "/var/run/nivora/notify-bus.address";
inline constexpr const char* kBusLogPath = "/var/run/nivora/notify-bus.log";

struct BusInfo {
    pid_t pid;
    std::string address;
};

// The address processes connect to for the current device root.
std::string busAddress();

// Starts the daemon in the background and returns once the bus answers.
Result<BusInfo> startBus();
// Ends the recorded daemon and waits until it is gone.
Result<void> stopBus();
// The running bus, if the recorded daemon is alive and answers.
Result<BusInfo> busStatus();

} // namespace nv::notify
