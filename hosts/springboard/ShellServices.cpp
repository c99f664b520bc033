/*
 * Installs handlers that keep what they are sent, a call object or a battery dictionary, in the
 * receiving object; the battery handler then turns the stored dictionary into the lock screen's
 * text.
 */
#include "hosts/springboard/ShellServices.h"

#include "hosts/springboard/LockScreen.h"
#include "platform/device/Battery.h"

void SBTelephonyManager::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::setActiveCall, [](objc::Object* self, SEL, id call) {
        static_cast<SBTelephonyManager*>(self)->m_activeCall = std::move(call);
    });
}

void SBUIController::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::updateBatteryState, [](objc::Object* self, SEL, nv::plist::Dictionary battery) {
        auto* controller = static_cast<SBUIController*>(self);
        controller->m_battery = std::move(battery);
        std::string text;
        // A missing or non-integer capacity leaves the text empty. A capacity of 80 gives "80%",
        // or "充电中 80%" when adapter details are present.
        if (const auto* capacity = controller->m_battery.find(nv::device::kBatteryCurrentCapacityKey); capacity && capacity->integer())
            text = std::to_string(*capacity->integer()) + "%";
        if (controller->m_battery.contains(nv::device::kBatteryAdapterDetailsKey))
            text = "充电中 " + text;
        nv::shell::showBatteryOnLockScreen(text);
    });
}
