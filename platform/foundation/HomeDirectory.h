#pragma once
// The process's home folder as a device path. An application that lives in a data
// container has the container as its home; the host launcher sets it at start-up.
// Without that it is "/var/mobile", the user's home.

#include <string>
#include <string_view>

std::string NSHomeDirectory();

namespace nv {

void setHomeDirectory(std::string_view devicePath);

} // namespace nv
