#include "extras/ChargingDecision.h"

#include "extras/ExtrasSelectors.h"
#include "extras/ExtrasSwitches.h"
#include "extras/MMBatteryManager.h"
#include "model/MMNotificationCenter.h"
#include "platform/device/Battery.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Text.h"
#include "platform/ui/UIDevice.h"

namespace nivora::extras {
namespace {

constexpr double kShownSeconds = 3.0;
constexpr std::string_view kWirelessMark = "baseline";

std::int64_t integerOf(const nv::plist::Value* value)
{
    if (!value)
        return 0;
    if (const auto* integer = value->integer())
        return *integer;
    if (const auto* real = value->real())
        return static_cast<std::int64_t>(*real);
    if (const auto* text = value->string())
        return nv::text::toInteger(*text);
    return 0;
}

} // namespace

BatteryState& batteryState()
{
    static BatteryState state;
    return state;
}

void batteryUpdated(const nv::plist::Dictionary& information)
{
    BatteryState& state = batteryState();
    state.current = 0;
    state.capacity = 0;
    if (const auto* details = information.find(nv::device::kBatteryAdapterDetailsKey); details && details->dictionary()) {
        const nv::plist::Dictionary& adapter = *details->dictionary();
        if (const auto* current = adapter.find(nv::device::kAdapterCurrentKey))
            state.current = integerOf(current);
        if (const auto* description = adapter.find(nv::device::kAdapterDescriptionKey); description && description->string())
            state.adapterDescription = *description->string();
    }
    if (const auto* capacity = information.find(nv::device::kBatteryCurrentCapacityKey))
        state.capacity = integerOf(capacity);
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
        if (state.showing)
            return;
        state.showing = true;
        MMBatteryManager& manager = MMBatteryManager::shared();
        manager.setProgress(static_cast<double>(state.capacity) / 100, true, true);
        manager.show();
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(kShownSeconds * NSEC_PER_SEC)),
                       dispatch_get_main_queue(), [] { batteryState().showing = false; });
    }
    auto device = UIDevice::currentDevice();
    device->setBatteryMonitoringEnabled(true);
    state.armed = device->batteryState() == UIDeviceBatteryStateUnplugged;
}

} // namespace nivora::extras
