// The Settings app's process.

#include "hosts/preferences/PreferencesApplication.h"
#include "platform/device/ApplicationMain.h"

// Hands over to UIApplicationMain with the application class's name and the function that
// registers it.
int main()
{
    using namespace nv::hosts::settings;
    return UIApplicationMain({"Preferences", "com.apple.Preferences", kApplicationClassName, registerClasses});
}
