/*
 * Converts between wall-clock seconds, calendar fields and text, and supplies the device's start
 * date from its file or the default. Parsing leans on calendarDate() to convert its own result
 * back and compare, so both directions must stay exact inverses.
 */
#include "platform/device/DeviceDate.h"

#include "platform/device/DeviceTextFile.h"

#include <cstdio>
#include <ctime>

namespace nv::device {

CalendarDate calendarDate(std::int64_t wallSeconds)
{
    const std::time_t time = static_cast<std::time_t>(wallSeconds);
    std::tm parts{};
    ::gmtime_r(&time, &parts);
    // The C library counts years from 1900 and months from 0: June 2025 arrives as 125 and 5.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
            parts.tm_min,         parts.tm_sec,     parts.tm_wday};
}

Result<std::int64_t> parseWallTime(std::string_view text)
{
    const std::string line(text);
    std::tm parts{};
    int consumed = 0;
    // %n records how many characters were read and is not counted among the six. A trailing "x"
    // after a full date gives 19 consumed against a length of 20, so the text is refused.
    if (std::sscanf(line.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &consumed)
            != 6
        || consumed != static_cast<int>(line.size()))
        return Error{"\"" + line + "\" is not a date of the form YYYY-MM-DD HH:MM:SS"};
    // Copied before the adjustments below, as the check compares the numbers as written.
    const std::tm given = parts;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    // timegm ignores the host's time zone, matching gmtime_r in calendarDate().
    const std::int64_t seconds = ::timegm(&parts);
    // timegm normalises: 2025-02-30 would become March 2nd.
    const CalendarDate back = calendarDate(seconds);
    if (back.year != given.tm_year || back.month != given.tm_mon || back.day != given.tm_mday
        || back.hour != given.tm_hour || back.minute != given.tm_min || back.second != given.tm_sec)
        return Error{"\"" + line + "\" is not a date of the calendar"};
    return seconds;
}

std::string formatWallTime(std::int64_t wallSeconds)
{
    const CalendarDate date = calendarDate(wallSeconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", date.year, date.month, date.day, date.hour,
                  date.minute, date.second);
    return text;
}

Result<std::int64_t> startDate()
{
    auto lines = readLines(kStartDatePath);
    if (!lines || lines->empty())
        return parseWallTime(kDefaultStartDate);
    auto parsed = parseWallTime(lines->front());
    // A malformed stored date is an error; the default does not replace it.
    if (!parsed)
        return parsed.error().within(std::string("the device's start date in ") + kStartDatePath);
    return parsed;
}

Result<void> keepStartDate()
{
    // A readable file is left alone even when it is empty, and startDate() then answers with the
    // default.
    if (readLines(kStartDatePath))
        return {};
    return writeLines(kStartDatePath, {std::string(kDefaultStartDate)});
}

} // namespace nv::device
