#pragma once
// The rows of the Settings app: the root list's settings, the pages two of them
// open, and the rows of the installed preference-bundle entries.

#include "platform/device/PreferenceBundles.h"
#include "platform/preferences/PSSpecifier.h"

#include <functional>
#include <string>
#include <vector>

namespace nv::hosts::settings {

struct Page {
    std::string title;
    PSSpecifierList rows;
};

// What a root row does when tapped: open a page, or open an entry's bundle.
struct RootActions {
    std::function<void(const Page&)> openPage;
    std::function<void(const device::PreferenceEntry&)> openEntry;
};

PSSpecifierList rootRows(const std::vector<device::PreferenceEntry>& entries, const RootActions& actions);

// The page of "通用" and of "显示与亮度".
Page generalPage();
Page displayPage();

} // namespace nv::hosts::settings
