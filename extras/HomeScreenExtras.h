#pragma once
// The home-screen extras as hook bodies: the shell's launch set-up, the double-tap
// lock, hidden app names, the dock without its background and the page dots removed.
// Each replacement calls the host's implementation kept in hostImplementations().

#include "platform/graphics/Geometry.h"
#include "platform/objc/Implementation.h"
#include "platform/objc/Object.h"

namespace nivora::extras {

// The host's implementations that the extras' replacements call.
struct HostImplementations {
    objc::IMP applicationDidFinishLaunching;
    objc::IMP layoutIconsNow;
    objc::IMP iconViewConfigurationOptions;
    objc::IMP dockLayoutSubviews;
    objc::IMP pageControlInitWithFrame;
    objc::IMP updateBatteryState;
    objc::IMP presentNotificationViewController;
};
HostImplementations& hostImplementations();

// SpringBoard
void applicationDidFinishLaunching(objc::Object* self, SEL cmd, id application);
void receivedLockNoti(objc::Object* self, SEL cmd);
void receivedBatteryStateChangeNoti(objc::Object* self, SEL cmd);
// SBIconListView
void layoutIconsNow(objc::Object* self, SEL cmd);
unsigned long iconViewConfigurationOptions(objc::Object* self, SEL cmd);
void handleDoubleTap(objc::Object* self, SEL cmd, id recognizer);
// SBDockView
void dockLayoutSubviews(objc::Object* self, SEL cmd);
// SBIconListPageControl
id pageControlInitWithFrame(objc::Object* self, SEL cmd, CGRect frame);

} // namespace nivora::extras
