#pragma once
// The applications the home screen shows: name, bundle identifier, icon colour.

#include "platform/graphics/UIColor.h"

#include <span>
#include <string_view>

namespace nv::shell {

struct HomeApplication {
    std::string_view name;
    std::string_view bundleIdentifier;
    UIColor color;
};

// The icon pages, each a list of applications, and the dock's applications.
std::span<const std::span<const HomeApplication>> homePages();
std::span<const HomeApplication> dockApplications();

// The icon colour of an application on the home screen; grey for one not there.
UIColor iconColor(std::string_view bundleIdentifier);

} // namespace nv::shell
