#pragma once
// The lock screen: a window above every application holding the wallpaper and the
// footer controller's view with the clock, the date and the battery (a board goes
// under them at index 0 of that view).

#include <string>

namespace nv::shell {

void registerLockScreenClasses();
void buildLockScreen();

// Appearance in the phone's order: will appear, shown, laid out, did appear.
void showLockScreen();
// Will disappear, hidden, did disappear.
void hideLockScreen();
// One layout pass of the footer's view (the screen came on).
void layOutLockScreen();
// The battery as the lock screen's status shows it: "85%", "充电中 85%" while charging.
void showBatteryOnLockScreen(const std::string& text);

// The lock screen's clock and date, on the device's calendar: "09:41" and
// "6月1日 星期日" when a device first boots on the virtual clock.
std::string lockClockText();
std::string lockDateText();

} // namespace nv::shell
