#pragma once
// Events the device sends a process through its control interface: the application
// moving to the front or back, and what the device's shell and applications react
// to (the side button, unlocking, the control center, an app opened). The names and
// their arguments are listed here; a host registers what it does for each.
//
// The application lifecycle is the platform's own: "activate", "resignActive" and
// "background" move the application's state and post its notifications
// (ApplicationLifecycle.h) before any handler of the host runs.

#include "platform/foundation/Result.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nv::device::control {

namespace event {
inline constexpr std::string_view kActivate = "activate";
inline constexpr std::string_view kResignActive = "resignActive";
inline constexpr std::string_view kBackground = "background";
// To the shell.
inline constexpr std::string_view kLock = "lock";                 // locked, screen going off
inline constexpr std::string_view kWake = "wake";                 // screen on while locked
inline constexpr std::string_view kUnlock = "unlock";
inline constexpr std::string_view kHome = "home";                 // the home screen comes to the front
inline constexpr std::string_view kApplicationOpened = "appOpened"; // [bundle identifier]
inline constexpr std::string_view kControlCenter = "controlCenter"; // ["open"] or ["close"]
inline constexpr std::string_view kBattery = "battery";             // the device's battery changed
inline constexpr std::string_view kBanner = "banner";   // [bundle identifier, display name, text]
inline constexpr std::string_view kWallpaper = "wallpaper"; // [picture file], or [""] for none
// To the shell ["begin", number, "incoming"|"outgoing"] or ["end"]; to the call
// screen ["incoming"|"outgoing", number], ["alerting"], ["connect"], ["hold"],
// ["end"] (ended by the other side) or ["hangup"] (ended here).
inline constexpr std::string_view kCall = "call";
inline constexpr std::string_view kRingtonePicker = "ringtonePicker"; // to the call screen
} // namespace event

using EventArguments = std::vector<std::string>;
using EventHandler = std::function<Result<void>(const EventArguments& arguments)>;

// Adds what the process does for the event; handlers of one event run in the order
// they were added.
void onDeviceEvent(std::string_view name, EventHandler handler);

// Runs the event's handlers; an error when the process handles no such event, or
// from the first handler that fails.
Result<void> deliverDeviceEvent(std::string_view name, const EventArguments& arguments);

} // namespace nv::device::control
