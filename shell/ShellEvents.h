#pragma once
// What the shell extension does at each of the shell's events, after (or, for the
// wallpaper manager, before) the shell's own implementation. The hook table
// (ShellHooks.cpp) calls these; each screen's handlers live in a unit of their own.
// All run on the main thread.

#include "platform/objc/Object.h"

#include <functional>
#include <memory>

class UIImage;
class UIView;

namespace nivora::shell {

// Launch: the screen is on, a call flag left by a shell that died during a call is
// cleared, and the application object observes the four system-wide names.
void didFinishLaunching(const id& application);
// The companion cleaner saved a video: the one-step intake.
void receivedDYSetHomeScreenWallpaper();

// A wallpaper image was set: kept as the panel's preview when it is new.
void wallpaperImageSet(const std::shared_ptr<const UIImage>& image);

// SBTelephonyManager's active call changed: relayed system-wide.
void activeCallSet(const id& call);
// The relay's receivers: they set and clear the call flag.
void beginCalling();
void endCalling();

// Home screen.
void homeScreenLaidOut(const std::shared_ptr<UIView>& view);
void showingHomescreenAnswered(bool showing);

// Lock screen (the fixed footer's controller).
void lockScreenLaidOut(const std::shared_ptr<UIView>& view);
void lockScreenWillAppear();
void lockScreenDidAppear();
void lockScreenWillDisappear();
void refreshLockScreen();

// Control center. The search calls `found` with the superview of every view whose
// description names the control center's scroll view, depth first.
void controlCenterWillPresent(const id& controller);
void controlCenterWillDismiss();
void searchControlCenterHostViews(const std::shared_ptr<UIView>& view,
                                  const std::function<void(std::shared_ptr<UIView>)>& found);

// The display turned on or off; runs on the main thread.
void screenTurned(bool on);

} // namespace nivora::shell
