#pragma once
// The home screen: its controller, whose full-screen view holds the icon pages, the
// page dots and the dock (a board goes under them at index 0), in a window above the
// wallpaper's.

#include <memory>

class SBIconListPageControl;
class UIView;

namespace nv::shell {

void registerHomeScreenClasses();

// Makes the wallpaper and home windows and lays the home screen out in the shell's
// launch order: the home view, the page dots, the icons, each page's icon layout,
// the dock.
void buildHomeScreen();

} // namespace nv::shell
