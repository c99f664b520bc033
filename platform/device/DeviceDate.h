#pragma once
// The device's calendar. A device folder holds the date and time its clock showed
// when it first booted ("2025-06-01 09:41:00", the device's own wall time, one line),
// so that on the virtual clock every date a process shows (the lock-screen clock, a
// message's time) is that date plus the device time, and pictures repeat exactly.

#include "platform/foundation/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace nv::device {

inline constexpr const char* kStartDatePath = "/var/mobile/Library/Device/start-date";
inline constexpr std::string_view kDefaultStartDate = "2025-06-01 09:41:00";

struct CalendarDate {
    int year = 1970;
    int month = 1; // 1 ... 12
    int day = 1;   // 1 ... 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4; // 0 Sunday ... 6 Saturday
};

// Wall time as seconds since 1970-01-01 00:00:00 of the device's own zone, both ways.
CalendarDate calendarDate(std::int64_t wallSeconds);
// "YYYY-MM-DD HH:MM:SS"; an error names the text and what is wrong with it.
Result<std::int64_t> parseWallTime(std::string_view text);
std::string formatWallTime(std::int64_t wallSeconds);

// The device's start date: the stored one, or the default when the device has none.
Result<std::int64_t> startDate();
// Stores the default start date unless the device has one.
Result<void> keepStartDate();

} // namespace nv::device
