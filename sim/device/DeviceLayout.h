#pragma once
// A phone's file system in a device folder: the user's preferences and media, the
// photo catalogue, the contacts, the messaging app's data container, the folders of
// extensions and preference bundles, the logs, and the programs every process of the
// device finds first on its PATH ("/usr/bin": the device's own killall).

#include "platform/foundation/Result.h"

#include <filesystem>
#include <string>

namespace nv::sim {

// The device's "/usr/bin", first on the PATH of the processes it starts.
inline constexpr const char* kDeviceProgramsFolder = "/usr/bin";

// Lays out what is missing (an existing device keeps its files) under the current
// device root, and links the device's killall to `killallProgram`.
Result<void> layOutDevice(const std::filesystem::path& killallProgram);

// The PATH of the device's processes: its own programs, then the system's.
std::string devicePath();

} // namespace nv::sim
