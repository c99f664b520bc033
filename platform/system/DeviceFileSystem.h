#pragma once
// The device's file system lives in a folder of the Linux machine: the device root.
// Absolute device paths ("/var/mobile/Library/Preferences/nivora") resolve inside it.
// A host process runs with the device root as its working directory, so the root
// defaults to the working directory at the first call; tests choose a fresh folder.

#include "platform/foundation/Result.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace nv::devicefs {

void setRoot(const std::filesystem::path& root);
const std::filesystem::path& root();

// A number that changes on every setRoot(): whoever keeps resolved paths compares it
// to know when to resolve again.
std::uint64_t rootGeneration();

// Maps a device path to the machine path inside the root. Relative device paths are
// taken from the root as well. ".." components cannot climb above the root.
std::filesystem::path resolve(std::string_view devicePath);

// The machine path to write a device path at: resolve()'s, refused (Refused) when a
// symbolic link on the way, the file's own included, leads out of the device root,
// so that no write of the device lands outside its folder. Links that stay inside
// are fine.
Result<std::filesystem::path> resolveForWriting(std::string_view devicePath);

// The same check for a machine path that a process of the device was handed (a pixel
// file named by the device): the path itself, refused (Refused) unless it stays
// inside the device root once every symbolic link on the way is followed.
Result<std::filesystem::path> checkForWriting(const std::filesystem::path& machinePath);

} // namespace nv::devicefs
