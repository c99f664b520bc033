#pragma once
// device call, ringtone-picker, power, battery, banner and wallpaper: the phone's own
// events, listed in DeviceCommands.cpp's table.

#include <string>
#include <vector>

namespace nivoractl::phone {

void call(const std::vector<std::string>& arguments, const std::string& usage);
void ringtonePicker(const std::vector<std::string>& arguments, const std::string& usage);
void power(const std::vector<std::string>& arguments, const std::string& usage);
void battery(const std::vector<std::string>& arguments, const std::string& usage);
void banner(const std::vector<std::string>& arguments, const std::string& usage);
void wallpaper(const std::vector<std::string>& arguments, const std::string& usage);

} // namespace nivoractl::phone
