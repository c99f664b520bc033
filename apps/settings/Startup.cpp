// The Settings-app extension's start-up routine, run when the Settings app loads it.

#include "apps/settings/SettingsAppHooks.h"

__attribute__((constructor)) static void nivoraSettingsAppLoaded() { nivora::settingsapp::startSettingsAppExtension(); }
