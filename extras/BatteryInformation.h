#pragma once
// The battery-information dictionary the shell hands to its battery update, as the
// charging animation reads it: "CurrentCapacity" and the adapter's "Current" and
// "Description" (Battery.h lists the keys). The dictionary may hold anything; what
// is missing or of no usable type reads as 0 or as no description. Apart from the
// rest of the extras so that its fuzz target builds it alone.

#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <optional>
#include <string>

namespace nivora::extras {

struct BatteryInformation {
    std::int64_t capacity = 0; // percent
    std::int64_t current = 0;  // milliamperes into the battery, 0 without a charger
    std::optional<std::string> adapterDescription;
};

BatteryInformation readBatteryInformation(const nv::plist::Dictionary& information);

} // namespace nivora::extras
