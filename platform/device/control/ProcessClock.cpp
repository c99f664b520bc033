#include "platform/device/control/ProcessClock.h"

#include "platform/device/DeviceEnvironment.h"
#include "platform/dispatch/VirtualTimeDriver.h"
#include "platform/notify/DarwinNotifyCenter.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace nv::device::control {
namespace {

struct DeviceClock {
    std::unique_ptr<VirtualTimeDriver> driver;
    // The process time that stands for device time `startDeviceTime`; on the real
    // clock, the process's start.
    TimePoint base = nv::now();
    DeviceNanoseconds startDeviceTime = 0;
    // Notifications delivered up to the last report of runUntilIdle.
    std::uint64_t reportedDeliveries = 0;
};

DeviceClock& deviceClock()
{
    static DeviceClock clock;
    return clock;
}

Error realClockError()
{
    return Error(ErrorKind::Refused, "this process runs on the real clock");
}

} // namespace

void installDeviceClock()
{
    DeviceClock& clock = deviceClock();
    const char* kind = std::getenv(kClockVariable);
    if (clock.driver || !kind || std::strcmp(kind, "virtual") != 0)
        return;
    clock.driver = std::make_unique<VirtualTimeDriver>();
    clock.base = nv::now();
    if (const char* start = std::getenv(kClockStartVariable))
        clock.startDeviceTime = std::strtoll(start, nullptr, 10);
}

bool onVirtualClock()
{
    return deviceClock().driver != nullptr;
}

TimePoint toProcessTime(DeviceNanoseconds deviceTime)
{
    const DeviceClock& clock = deviceClock();
    return clock.base + std::chrono::nanoseconds(deviceTime - clock.startDeviceTime);
}

DeviceNanoseconds toDeviceTime(TimePoint time)
{
    const DeviceClock& clock = deviceClock();
    return clock.startDeviceTime + std::chrono::duration_cast<std::chrono::nanoseconds>(time - clock.base).count();
}

Result<std::optional<DeviceNanoseconds>> nextDueDeviceTime()
{
    if (!onVirtualClock())
        return realClockError();
    auto due = deviceClock().driver->nextDueTime();
    if (!due)
        return std::optional<DeviceNanoseconds>();
    return std::optional<DeviceNanoseconds>(toDeviceTime(*due));
}

Result<void> advanceToDeviceTime(DeviceNanoseconds deviceTime)
{
    if (!onVirtualClock())
        return realClockError();
    deviceClock().driver->advanceTo(toProcessTime(deviceTime));
    return {};
}

Result<bool> runUntilIdle()
{
    if (!onVirtualClock())
        return realClockError();
    DeviceClock& clock = deviceClock();
    const bool ran = clock.driver->runUntilIdle();
    // A notification the run loop handled on its own since the last report counts too:
    // whatever it started may have posted to another process, which must get its turn.
    const std::uint64_t deliveries = nv::notify::DarwinNotifyCenter::shared().deliveries();
    const bool delivered = deliveries != clock.reportedDeliveries;
    clock.reportedDeliveries = deliveries;
    return ran || delivered;
}

} // namespace nv::device::control
