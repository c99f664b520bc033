#pragma once
// What is in front on the device, and so what the screen shows: one application in
// front at a time, or the shell's home screen; the lock screen above while locked;
// nothing at all while the screen is off. The screen is a stack of process layers
// (WindowLayers.h): the shell's normal-level windows only when no application is in
// front, the application in front above them, the shell's higher windows on top.

#include "platform/device/control/WindowLayers.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nv::sim {

struct Foreground {
    bool screenOn = true;
    bool locked = true;
    std::optional<std::string> frontApplication; // its executable
    bool controlCenterOpen = false;
    bool callScreenShown = false; // the call screen covers everything under it
};

struct ScreenLayer {
    std::string executable;
    device::control::WindowLayer layer;
};

// Bottom to top; `running` says whether a process is up to show anything.
std::vector<ScreenLayer> screenStack(const Foreground& foreground, const std::function<bool(std::string_view)>& running);

} // namespace nv::sim
