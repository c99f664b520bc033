#pragma once
// The shell's process-wide state: what the device told it is in front, and the
// objects and windows its screens are made of (each made once, at launch, and kept
// for the life of the process: extensions build into these views).

#include "platform/objc/Object.h"

#include <memory>

class UIViewController;
class UIWindow;

namespace nv::shell {

struct Shell {
    // What is in front, as the device's events said.
    bool locked = true;
    bool screenOn = true;
    bool applicationInFront = false;
    bool callActive = false;
    bool controlCenterOpen = false;

    id application;
    std::shared_ptr<UIWindow> wallpaperWindow;
    std::shared_ptr<UIWindow> homeWindow;
    std::shared_ptr<UIWindow> lockWindow;
    std::shared_ptr<UIViewController> homeScreen;
    std::shared_ptr<UIViewController> lockScreen;
    id controlCenter;
    id screenTime;
    id telephony;
    id wallpaperManager;
    id interface; // SBUIController
    id bannerDestination;
};

Shell& shell();

// The home screen is in front: unlocked, no application, no call screen over it.
bool homeScreenInFront();

// Registers the shell's classes with the runtime (before extensions load); the
// application class SpringBoard is one of them.
void registerShellClasses();
void registerApplicationClass();

// Builds and shows the shell's screens, in the order the shell's launch promises
// (after the launch method has returned).
void buildScreens();

// What the shell does for each of the device's events.
void installShellEvents();

// Asks the application, through the runtime, whether the home screen shows.
void askShowingHomescreen();

} // namespace nv::shell
