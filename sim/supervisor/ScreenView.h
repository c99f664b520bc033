#pragma once
// The screen as the device's live window shows it: each process of the stack draws
// its layer into a mapped pixel file of its own (SharedPixels.h), only when it can
// have changed, and the layers are stacked over black into the window's mapped
// file. A frame is composed again only when a layer or the stack changed.

#include "platform/device/control/SharedPixels.h"
#include "platform/foundation/Result.h"
#include "sim/control/ControlClient.h"
#include "sim/supervisor/Foreground.h"

#include <map>
#include <string>
#include <vector>

namespace nv::sim {

class ScreenView {
public:
    // Brings the window's file at `path` up to date with the screen at `scale`.
    Result<ViewFrame> frame(ControlClient& hosts, const std::vector<ScreenLayer>& stack, double scale,
                            const std::string& path);

private:
    struct Shown {
        std::string file; // the layer's pixel file; empty when the layer showed nothing
        bool operator==(const Shown&) const = default;
    };
    Result<void> compose(const std::vector<Shown>& shown);

    device::control::SharedPixels m_window;
    double m_scale = 0;
    std::vector<Shown> m_shown;
    // The layers' files, mapped once each (by file).
    std::map<std::string, device::control::SharedPixels, std::less<>> m_layers;
};

} // namespace nv::sim
