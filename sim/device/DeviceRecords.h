#pragma once
// What a running device records in its folder, under "/var/run/nivora": the
// supervisor's pid, the pid of each process it started, the kind of device it is,
// and the lock that makes one supervisor per folder. A recorded pid is trusted only
// after checking that the process is still the one recorded (its name, and the
// device folder as its working directory), since pids are reused. Records are
// replaced atomically and never written through a link leading out of the folder.

#include "platform/foundation/Result.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace nv::sim {

inline constexpr std::string_view kRunFolder = "/var/run/nivora";
inline constexpr std::string_view kSupervisorPidPath = "/var/run/nivora/supervisor.pid";
inline constexpr std::string_view kDeviceLockPath = "/var/run/nivora/device.lock";
inline constexpr std::string_view kProcessRecordsFolder = "/var/run/nivora/processes";
inline constexpr std::string_view kProfileRecordPath = "/var/run/nivora/profile";
// The supervisor's process name.
inline constexpr std::string_view kSupervisorName = "nivora-device";

Result<void> recordProcess(std::string_view name, pid_t pid);
Result<void> recordSupervisor(pid_t pid);
void forgetProcess(std::string_view name);

// The device profile's name ("iphone", "ipad") the running device was booted with;
// "iphone" when none is recorded.
Result<void> recordProfile(std::string_view name);
std::string recordedProfile();

// The recorded process of that name when it is alive and still that process of this
// device.
std::optional<pid_t> recordedProcess(std::string_view name);

// Whether `pid` is a live process named `name` (as the kernel names it) working in
// the current device folder.
bool isDeviceProcess(pid_t pid, std::string_view name);

// The running supervisor of this device folder.
std::optional<pid_t> runningSupervisor();

// Waits up to `timeoutMs` for a process (not necessarily a child) to end.
bool waitForProcessExit(pid_t pid, int timeoutMs);

} // namespace nv::sim
