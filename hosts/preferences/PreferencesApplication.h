#pragma once
// The Settings app: its application class ("Preferences"), whose launch method
// shows a window of plain grey holding a navigation controller with the root list
// (PSUIPrefsListController).

#include "platform/ui/UIWindow.h"
#include "platform/ui/containers/UINavigationController.h"

#include <memory>

namespace nv::hosts::settings {

inline constexpr const char* kApplicationClassName = "Preferences";

// Registers the app's classes; the application entry calls it before extensions load.
void registerClasses();

// What the launch method made; empty before launch. Tests launch anew after reset().
struct Screen {
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
};
const Screen& screen();
void reset();

} // namespace nv::hosts::settings
