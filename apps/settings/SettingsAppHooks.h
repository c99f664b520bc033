#pragma once
// The Settings-app extension's start-up: names the deliverable to its copy of the
// model and installs its hooks (once per process).

namespace nivora::settingsapp {

void startSettingsAppExtension();

} // namespace nivora::settingsapp
