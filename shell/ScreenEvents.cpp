// The display turning on and off.

#include "shell/ShellEvents.h"
#include "shell/ShellNames.h"
#include "shell/ShellState.h"
#include "shell/ShellSwitches.h"

#include "model/MMNotificationCenter.h"
#include "scene/OrloModelManager.h"

#include <string>

namespace nivora::shell {

void screenTurned(bool on)
{
    OrloModelManager& manager = *OrloModelManager::shared();
    if (callFlagOn()) {
        manager.pauseAllVideo();
        return;
    }
    ShellState& state = shellState();
    // Drops a repeated report, so the refresh notification goes out once per switch-off.
    if (on == state.screenOn)
        return;
    if (on) {
        manager.playLockVideo();
    } else {
        // The application object observes this name and runs refreshLockScreen, whose rebuild is
        // delayed and ends with a pause of its own.
        MMNotificationCenter::defaultCenter().postNotification(std::string(notification::refreshLockScreen));
        manager.pauseAllVideo();
    }
    state.screenOn = on;
}

} // namespace nivora::shell
