#pragma once
// What the screen shows, put together from the device's processes: each draws its
// layer of windows into a pixel file (PixelFile.h) and the layers are stacked, bottom
// to top, over black.

#include "platform/foundation/Result.h"
#include "platform/ui/Renderer.h"
#include "sim/control/ControlClient.h"
#include "sim/supervisor/Foreground.h"

#include <string>
#include <vector>

namespace nv::sim {

struct ScreenLayers {
    // One surface per stack entry, null where that layer showed nothing.
    std::vector<render::Surface> surfaces;
    render::Surface screen;
};

Result<ScreenLayers> composeScreen(ControlClient& hosts, const std::vector<ScreenLayer>& stack, double scale);

// The texts a person can read on screen, top to bottom (then left to right): a text
// under an opaque pixel of a higher layer at its centre is hidden.
Result<std::vector<ShownText>> readableTexts(ControlClient& hosts, const std::vector<ScreenLayer>& stack);

} // namespace nv::sim
