#pragma once
// The extras' switches, read from the settings store each time they matter.

#include "model/MMSettingKeys.h"

#include <string_view>

namespace nivora::extras {

// The switch stored under `key` as a flag ("1" on; missing, "" or "0" off).
bool extrasSwitch(std::string_view key);

} // namespace nivora::extras
