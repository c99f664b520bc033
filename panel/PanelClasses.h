#pragma once
// Registers the panel's classes in the runtime, so the Settings app finds the
// principal class by name; the bundle's start-up routine calls it when the library
// loads (and in-process tests, which link the panel's classes directly).

namespace nivora::panel {

void registerPanelClasses();

} // namespace nivora::panel
