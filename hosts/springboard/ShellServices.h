#pragma once
// The shell's small services: the active call, and the battery updates.

#include "hosts/springboard/ShellSelectors.h"
#include "platform/objc/NSObject.h"

class SBTelephonyManager : public NSObject {
    NV_OBJC_CLASS(SBTelephonyManager, NSObject)
public:
    static void registerMethods(objc::Class* cls);
    const id& activeCall() const { return m_activeCall; }

private:
    id m_activeCall;
};

// Takes the battery-information dictionary at every change of the battery and shows
// the level ("充电中" before it while a charger is connected) on the lock screen.
class SBUIController : public NSObject {
    NV_OBJC_CLASS(SBUIController, NSObject)
public:
    static void registerMethods(objc::Class* cls);
    const nv::plist::Dictionary& batteryState() const { return m_battery; }

private:
    nv::plist::Dictionary m_battery;
};
