#pragma once
// Starting one of the device's programs as a process of the device: in the device
// folder, with the device's PATH and environment, its output appended to
// "/var/log/<name>.log", and a clean signal state (the supervisor blocks the signals
// it waits for; its children must not inherit that).

#include "platform/foundation/Result.h"

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace nv::sim {

struct SpawnRequest {
    std::filesystem::path program;
    std::string name; // argv[0], and the name of its log
    std::vector<std::string> arguments;
    // Variables set on top of the supervisor's environment.
    std::vector<std::pair<std::string, std::string>> environment;
};

Result<pid_t> spawnDeviceProcess(const SpawnRequest& request);

// A process end as a person reads it: "exit status 1", "killed by signal 9 (KILL)".
std::string describeEnd(int code, int status);

} // namespace nv::sim
