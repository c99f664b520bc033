#pragma once
// The device's time. On the real clock time passes by itself and letting it pass is
// a sleep. On the virtual clock the device holds one time line for all its
// processes (device nanoseconds since boot) and moves them together: to the earliest
// moment any of them has work due, where each runs until idle, in rounds, so that
// what one process tells another (a notification) is handled at the same moment;
// then on to the next, up to the end of the wait. The rounds at one moment go on
// until a round gives no process any work.

#include "platform/foundation/Result.h"
#include "sim/control/ControlClient.h"
#include "sim/device/DeviceClock.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nv::sim {

class DeviceTime {
public:
    explicit DeviceTime(DeviceClock clock) : m_clock(clock) {}

    DeviceClock clock() const { return m_clock; }
    // The device time, on the virtual clock.
    std::int64_t now() const { return m_now; }

    // Lets time pass for the running processes named.
    Result<void> pass(double seconds, ControlClient& hosts, const std::vector<std::string>& processes);

private:
    Result<void> settle(ControlClient& hosts, const std::vector<std::string>& processes);

    DeviceClock m_clock;
    std::int64_t m_now = 0;
};

} // namespace nv::sim
