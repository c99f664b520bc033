#pragma once
// Booting and stopping a device from outside it (what `nivoractl device boot` and
// `device stop` do), for the device folder that is the current device root.

#include "platform/foundation/Result.h"
#include "sim/device/DeviceClock.h"

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace nv::sim {

// Where the device's programs (the supervisor, the hosts, killall) were built;
// NIVORA_DEVICE_PROGRAMS in the environment names another folder.
std::filesystem::path programsFolder();

// Lays the device out if it is new, starts its supervisor as a device of that
// profile ("iphone", "ipad") and returns its pid once the shell has launched. Fails
// when the device already runs, and when the shell does not launch (naming the log
// to read).
Result<pid_t> bootDevice(DeviceClock clock, const std::string& profile = "iphone");

// Ends the device's supervisor, which ends every process of the device and the bus,
// and waits until it is gone.
Result<void> stopDevice();

} // namespace nv::sim
