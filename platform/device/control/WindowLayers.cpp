/*
 * Sorts a process's visible windows into layers by window level; a window at exactly the normal
 * level belongs to the lower layer.
 */
#include "platform/device/control/WindowLayers.h"

#include "platform/ui/UIWindow.h"

#include <algorithm>

namespace nv::device::control {

bool inLayer(const UIWindow& window, WindowLayer layer)
{
    switch (layer) {
    case WindowLayer::AtOrBelowNormal:
        return window.windowLevel() <= UIWindowLevelNormal;
    case WindowLayer::AboveNormal:
        return window.windowLevel() > UIWindowLevelNormal;
    case WindowLayer::All:
        return true;
    }
    return false;
}

std::vector<std::shared_ptr<UIWindow>> visibleWindowsIn(WindowLayer layer)
{
    auto windows = UIWindow::visibleWindows();
    // Erasing in place keeps the bottom-to-top order of the list that the callers depend on.
    std::erase_if(windows, [layer](const auto& window) { return !inLayer(*window, layer); });
    return windows;
}

} // namespace nv::device::control
