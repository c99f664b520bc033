#pragma once
// The process's system log: diagnostic lines appended to "/var/log/system.log" in the
// device folder, one line per call, each prefixed with the process name and pid.
// Lines can also be echoed to stderr (the simulator's tools turn this on).

#include <string>
#include <string_view>

namespace nv::syslog {

void setProcessName(std::string name);
void setEchoToStderr(bool echo);

void write(std::string_view line);

// Device path of the log file.
inline constexpr std::string_view kLogPath = "/var/log/system.log";

} // namespace nv::syslog
