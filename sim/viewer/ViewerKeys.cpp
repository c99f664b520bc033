/*
 * Turns the live window's key actions into commands for the device, and joins the key table into
 * readable text. Two of the actions are toggles whose last state is kept by the caller in
 * ViewerToggles: it is read to choose the command and written back once the device has accepted
 * it.
 */
#include "sim/viewer/ViewerKeys.h"

#include "sim/control/ControlClient.h"

namespace nv::sim {

std::string viewerKeyMap(std::string_view separator)
{
    std::string text;
    for (const ViewerKey& key : kViewerKeys) {
        if (!text.empty())
            text += separator;
        text.append(key.key).append(": ").append(key.what);
    }
    return text;
}

Result<void> performViewerAction(ControlClient& device, ViewerAction action, ViewerToggles& toggles)
{
    switch (action) {
    case ViewerAction::Home:
        toggles.controlCenterOpen = false; // the home button closes the control center
        return device.press("home");
    case ViewerAction::SideButton:
        return device.press("lock");
    case ViewerAction::Unlock:
        return device.unlock();
    case ViewerAction::ControlCenter: {
        const bool open = !toggles.controlCenterOpen;
        // An error returned here leaves the remembered state as it was, so the next press sends
        // the same request again.
        NV_TRY(device.controlCenter(open));
        toggles.controlCenterOpen = open;
        return {};
    }
    case ViewerAction::IncomingCall:
        return device.phoneCall("incoming", std::string(kViewerCaller));
    case ViewerAction::AnswerCall:
        return device.phoneCall("connect");
    case ViewerAction::HangUp:
        return device.phoneCall("hangup");
    case ViewerAction::Charger: {
        const bool plugged = !toggles.chargerPlugged;
        NV_TRY(device.power(plugged ? "wired" : "unplugged"));
        toggles.chargerPlugged = plugged;
        return {};
    }
    }
    return {};
}

} // namespace nv::sim
