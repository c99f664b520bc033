#pragma once
// The process's side of the device's clock. On the virtual clock (the device says so
// through the environment, DeviceEnvironment.h) the process's time moves only when
// the device moves it, through the control interface; the device keeps all its
// processes in step on one time line, "device time": nanoseconds since it booted. A
// process started later begins at the device time it is given.

#include "platform/dispatch/Clock.h"
#include "platform/foundation/Result.h"

#include <cstdint>
#include <optional>

namespace nv::device::control {

using DeviceNanoseconds = std::int64_t;

// Installs the virtual clock when the device runs on it; call first thing in main.
void installDeviceClock();
bool onVirtualClock();

// The process's time and the device's, both ways.
TimePoint toProcessTime(DeviceNanoseconds deviceTime);
DeviceNanoseconds toDeviceTime(TimePoint time);

// On the virtual clock only (an error on the real clock):
// when the process next has work due, in device time; nothing when nothing waits.
Result<std::optional<DeviceNanoseconds>> nextDueDeviceTime();
// Moves the process to the device time, running everything that falls due on the way.
Result<void> advanceToDeviceTime(DeviceNanoseconds deviceTime);
// Runs what is due now until the process is idle; true when anything ran, or when a
// notification reached the process since the last call (handled between calls).
Result<bool> runUntilIdle();

} // namespace nv::device::control
