#pragma once
// The demonstration: a fresh device with sample media and a home-screen board of a
// full-screen looping video, a framed picture and a Chinese text label, made and
// applied through the data layer, rendered at a few moments.

#include "platform/foundation/Result.h"

#include <filesystem>
#include <vector>

namespace nv::sim {

// Makes the device under `folder` (which must be new or empty) and returns the PNG
// files written, in time order.
Result<std::vector<std::filesystem::path>> runDemo(const std::filesystem::path& folder);

} // namespace nv::sim
