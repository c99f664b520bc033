#pragma once
// Renders what a slot's scene shows at a moment: the slot's board is built through
// the scene manager into a host view of the device's screen size, started, and the
// virtual clock runs to the moment (the loop tick looping the videos on the way).

#include "platform/foundation/Result.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace nv::sim {

// Renders one or more moments of the same scene, in increasing time order.
Result<void> renderSlot(const std::string& identifier, bool landscape, double scale,
                        const std::vector<std::pair<double, std::filesystem::path>>& moments);

} // namespace nv::sim
