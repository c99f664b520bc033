#pragma once
// When the charging animation plays: the shell's battery updates are kept here, and
// the decision after each one plays the animation once per connection of a charger
// (or only of a wireless one), while the switch is on.

#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <string>

namespace nivora::extras {

struct BatteryState {
    std::int64_t current = 0;       // "Current" of the last adapter details
    std::int64_t capacity = 0;      // "CurrentCapacity" of the last update, percent
    std::string adapterDescription; // kept from earlier updates when a later one lacks it
    bool armed = false;             // set at launch; then: unplugged at the last handled update
    bool showing = false;           // from an animation's start until 3.0 s later
};

BatteryState& batteryState();

// The shell's battery update (after its own): keeps the values and posts
// "noti_batteryStateChanged" system-wide.
void batteryUpdated(const nv::plist::Dictionary& information);

// The decision, run by the shell when "noti_batteryStateChanged" arrives.
void decideChargingAnimation();

} // namespace nivora::extras
