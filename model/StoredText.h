#pragma once
// What a value stored in a property-list file reads as where the system expects text
// (a board field, a setting): a string as it is, any other value as its description
// (1 -> "1", 0.5 -> "0.5", true -> "1"), and a missing value as the text its reader
// gives for "absent".

#include "platform/foundation/PropertyList.h"

#include <string>
#include <string_view>

namespace nivora {

// What a board dictionary's missing key reads as.
inline constexpr std::string_view kAbsentFieldText = "(null)";
// What the settings store's missing key reads as.
inline constexpr std::string_view kAbsentSettingText = "";

std::string storedText(const nv::plist::Value* value, std::string_view absent);

} // namespace nivora
