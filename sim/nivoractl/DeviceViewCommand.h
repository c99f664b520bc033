#pragma once
// device view: the device's live window (sim/viewer), listed in DeviceCommands.cpp's
// table; the window's keys are the group's notes in --help.

#include <string>
#include <vector>

namespace nivoractl {

void deviceView(const std::vector<std::string>& arguments, const std::string& usage);
std::string deviceViewKeys();

} // namespace nivoractl
