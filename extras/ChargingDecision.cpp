/*
 * Keeps the last battery values in one process-wide state and decides from them whether the
 * charging window plays. batteryUpdated stores the values and posts the notification;
 * decideChargingAnimation then reads them, plays through MMBatteryManager and sets the armed flag
 * anew from the device.
 */
#include "extras/ChargingDecision.h"

#include "extras/BatteryInformation.h"
#include "extras/ExtrasSelectors.h"
#include "extras/ExtrasSwitches.h"
#include "extras/MMBatteryManager.h"
#include "model/MMNotificationCenter.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/UIDevice.h"

namespace nivora::extras {
namespace {

constexpr double kShownSeconds = 3.0;
constexpr std::string_view kWirelessMark = "baseline";

} // namespace

BatteryState& batteryState()
{
    static BatteryState state;
    return state;
}

void batteryUpdated(const nv::plist::Dictionary& information)
{
    BatteryState& state = batteryState();
    const BatteryInformation read = readBatteryInformation(information);
    state.current = read.current;
    state.capacity = read.capacity;
    if (read.adapterDescription)
        state.adapterDescription = *read.adapterDescription;
    // Posted last, so that the decision finds the new values in place.
    MMNotificationCenter::defaultCenter().postNotification(kBatteryStateChangedNotification);
}

void decideChargingAnimation()
{
    if (!extrasSwitch(MMSettingKey::magSafeEnable))
        return;
    BatteryState& state = batteryState();
    const bool wirelessOnly = extrasSwitch(MMSettingKey::magSafeWirelessEnable);
    const bool adapterFits = !wirelessOnly || state.adapterDescription.find(kWirelessMark) != std::string::npos;
    if (adapterFits && state.armed && state.current >= 1) {
        // This return leaves armed as it was: after an unplug and replug within the 3 s, a later
        // update can still play.
        if (state.showing)
            return;
        state.showing = true;
        MMBatteryManager& manager = MMBatteryManager::shared();
        // The window takes a fraction: 80 becomes 0.8. Without the cast the integer division would
        // give 0.
        manager.setProgress(static_cast<double>(state.capacity) / 100, true, true);
        manager.show();
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(kShownSeconds * NSEC_PER_SEC)),
                       dispatch_get_main_queue(), [] { batteryState().showing = false; });
    }
    auto device = UIDevice::currentDevice();
    // UIDevice reports an unknown state unless monitoring is on.
    device->setBatteryMonitoringEnabled(true);
    state.armed = device->batteryState() == UIDeviceBatteryStateUnplugged;
}

} // namespace nivora::extras
