/*
 * Works out today's date from one of two clocks, both reduced to seconds that calendarDate splits
 * into fields.
 */
#include "platform/device/control/CurrentDate.h"

#include "platform/device/control/ProcessClock.h"
#include "platform/system/SystemLog.h"

#include <ctime>

namespace nv::device::control {
namespace {

// Read once: the start date of a device never changes while it runs.
std::int64_t deviceStartDate()
{
    static const std::int64_t start = [] {
        auto stored = startDate();
        if (stored)
            return *stored;
        nv::syslog::write(stored.error().message + "; using " + std::string(kDefaultStartDate));
        // An unreadable start date is logged once and replaced by the default, which has to parse.
        return *parseWallTime(kDefaultStartDate);
    }();
    return start;
}

} // namespace

CalendarDate currentDate()
{
    // Whole seconds only: a device time of 90,500,000,000 ns adds 90 to the start date.
    if (onVirtualClock())
        return calendarDate(deviceStartDate() + toDeviceTime(nv::now()) / 1'000'000'000);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // Reading local fields as if they were UTC keeps the local wall time: 09:30 local becomes the
    // seconds of 09:30 UTC.
    return calendarDate(::timegm(&local));
}

} // namespace nv::device::control
