#pragma once
// The device stacks the windows of its processes by level: the shell's windows at
// or below the normal level (wallpaper, home screen) lowest, then the application in
// front, then the shell's windows above the normal level (lock screen, control
// center, banners). A process therefore shows, hits and describes its windows one
// layer at a time.

#include <memory>
#include <vector>

class UIWindow;

namespace nv::device::control {

enum class WindowLayer : int {
    AtOrBelowNormal = 0,
    AboveNormal = 1,
    All = 2,
};

bool inLayer(const UIWindow& window, WindowLayer layer);

// The process's visible windows of the layer, from the bottom of the stack to the top.
std::vector<std::shared_ptr<UIWindow>> visibleWindowsIn(WindowLayer layer);

} // namespace nv::device::control
