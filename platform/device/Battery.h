#pragma once
// The device's battery: what the simulator sets (charger in or out, level, adapter)
// lives in a device file, so every process of the device sees the same battery.
// A process reads the state only while it has battery monitoring on, as on the phone.

#include "platform/device/BatteryState.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace nv::device {

struct PowerAdapter {
    int64_t current = 0;     // milliamperes flowing into the battery
    std::string description; // wireless chargers describe themselves with "baseline"
    bool isWireless = false;
    int64_t watts = 0;
};

struct BatteryStatus {
    UIDeviceBatteryState state = UIDeviceBatteryStateUnplugged;
    int level = 100; // percent
    std::optional<PowerAdapter> adapter; // present while a charger is connected
};

inline constexpr const char* kBatteryPath = "/var/mobile/Library/Device/battery";

// The stored status; a device without the file has a full battery and no charger.
BatteryStatus readBatteryStatus();
Result<void> writeBatteryStatus(const BatteryStatus& status);

// The adapters the simulator plugs in.
PowerAdapter cableAdapter();
PowerAdapter wirelessAdapter();

// Per-process monitoring switch. Without monitoring the state is unknown and the
// level is -1, as the phone reports them.
void setBatteryMonitoringEnabled(bool enabled);
bool batteryMonitoringEnabled();
UIDeviceBatteryState batteryState();
float batteryLevel();

// Keys of the battery-information dictionary the shell passes to its battery update.
inline constexpr const char* kBatteryCurrentCapacityKey = "CurrentCapacity";
inline constexpr const char* kBatteryAdapterDetailsKey = "AdapterDetails";
inline constexpr const char* kAdapterCurrentKey = "Current";
inline constexpr const char* kAdapterDescriptionKey = "Description";
inline constexpr const char* kAdapterIsWirelessKey = "IsWireless";
inline constexpr const char* kAdapterWattsKey = "Watts";

// The battery-information dictionary the shell hands to its battery update:
// "CurrentCapacity" (percent) always, and "AdapterDetails" ("Current", "Description",
// "IsWireless", "Watts") while a charger is connected.
plist::Dictionary batteryInformation(const BatteryStatus& status);

} // namespace nv::device
