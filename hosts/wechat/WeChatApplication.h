#pragma once
// The messaging app: its application class ("WeChat"), whose launch method shows an
// iConsoleWindow holding a tab bar controller of four navigation controllers: the
// chat list, the contacts, discovery and the person's own page ("我").

#include "hosts/wechat/iConsoleWindow.h"
#include "platform/ui/containers/UITabBarController.h"

#include <memory>

namespace nv::hosts::wechat {

inline constexpr const char* kApplicationClassName = "WeChat";

// Registers the app's classes; the application entry calls it before extensions load.
void registerClasses();

// What the launch method made; empty before launch. Tests launch anew after reset().
struct Screen {
    std::shared_ptr<iConsoleWindow> window;
    std::shared_ptr<UITabBarController> tabs;
};
const Screen& screen();
void reset();

} // namespace nv::hosts::wechat
