#pragma once
// What the device tells each process it starts, through the environment.

namespace nv::device {

// The device folder (a host runs with it as its working directory as well).
inline constexpr const char* kDeviceRootVariable = "NIVORA_DEVICE_ROOT";
// "real" (the default) or "virtual": on the virtual clock time moves only when the
// device moves it.
inline constexpr const char* kClockVariable = "NIVORA_CLOCK";
// On the virtual clock: the device's time, in nanoseconds since it booted, at which the
// process begins.
inline constexpr const char* kClockStartVariable = "NIVORA_CLOCK_START";
// The kind of device: "iphone" (the default) or "ipad" (screen, model, idiom).
inline constexpr const char* kProfileVariable = "NIVORA_DEVICE_PROFILE";

} // namespace nv::device
