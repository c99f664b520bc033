#pragma once
// The messaging app's main window class.

#include "platform/ui/UIWindow.h"

class iConsoleWindow : public UIWindow {
    NV_OBJC_CLASS(iConsoleWindow, UIWindow)
public:
    static void registerMethods(objc::Class* cls);
};
