#pragma once
// The keys of the device's live window that stand for the phone's buttons and
// events (typing goes to the phone as text). The table is shown in the window's
// title and in nivoractl's --help.

#include "platform/foundation/Result.h"

#include <string>
#include <string_view>

namespace nv::sim {

class ControlClient;

enum class ViewerAction {
    Home,
    SideButton,
    Unlock,
    ControlCenter, // opens it, or closes it when the window opened it
    IncomingCall,
    AnswerCall,
    HangUp,
    Charger, // plugs a cable in, or pulls it when the window plugged it
};

struct ViewerKey {
    std::string_view key; // as SDL names the key
    std::string_view what;
    ViewerAction action;
};

inline constexpr ViewerKey kViewerKeys[] = {
    {"Home", "home button", ViewerAction::Home},
    {"End", "side button", ViewerAction::SideButton},
    {"F1", "unlock", ViewerAction::Unlock},
    {"F2", "control center", ViewerAction::ControlCenter},
    {"F3", "incoming call", ViewerAction::IncomingCall},
    {"F4", "answer", ViewerAction::AnswerCall},
    {"F5", "hang up", ViewerAction::HangUp},
    {"F6", "charger", ViewerAction::Charger},
};

// Keys of the phone's keyboard that are not text: typed as the device's control
// characters for them.
struct ViewerTypingKey {
    std::string_view key; // as SDL names the key
    std::string_view typed;
};
inline constexpr ViewerTypingKey kViewerTypingKeys[] = {{"Return", "\n"}, {"Backspace", "\b"}};

// "Home: home button, End: side button, ...", the items joined by `separator`.
std::string viewerKeyMap(std::string_view separator);

// The number an incoming call from the keyboard comes from.
inline constexpr std::string_view kViewerCaller = "+86 (138) 0013-8000";

// What the window remembers of the toggles it made, since the device is not asked.
struct ViewerToggles {
    bool controlCenterOpen = false;
    bool chargerPlugged = false;
};

// Does what the key stands for on the device.
Result<void> performViewerAction(ControlClient& device, ViewerAction action, ViewerToggles& toggles);

} // namespace nv::sim
