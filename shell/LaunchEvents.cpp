// The shell's launch, the call relay and the companion cleaner's intake.

#include "shell/ShellEvents.h"
#include "shell/ShellNames.h"
#include "shell/ShellState.h"
#include "shell/ShellSwitches.h"

#include "model/MMLocalSettingManager.h"
#include "model/MMNotificationCenter.h"
#include "scene/OrloModelManager.h"

#include <string>

namespace nivora::shell {

void didFinishLaunching(const id& application)
{
    shellState().screenOn = true;
    // A shell killed during a call never heard the call end.
    if (callFlagOn())
        MMLocalSettingManager::shared().saveValue("0", std::string(MMSettingKey::isCalling));
    MMNotificationCenter& center = MMNotificationCenter::defaultCenter();
    center.addObserver(application, sel::receivedDYSetHomeScreenWallpaper.sel(),
                       std::string(notification::companionVideoSaved));
    center.addObserver(application, sel::refreshLockScreen.sel(), std::string(notification::refreshLockScreen));
    center.addObserver(application, sel::beginCalling.sel(), std::string(notification::beginCalling));
    center.addObserver(application, sel::endCalling.sel(), std::string(notification::endCalling));
}

void receivedDYSetHomeScreenWallpaper()
{
    OrloModelManager::shared()->DYSetHomeScreenVideo();
}

void activeCallSet(const id& call)
{
    MMNotificationCenter::defaultCenter().postNotification(
        std::string(call ? notification::beginCalling : notification::endCalling));
}

// The relay's receivers keep the call flag, so that no handler starts a background
// under the call screen. Setting it pauses nothing by itself; once it is cleared the
// backgrounds come back at the next change the shell reports.
void beginCalling()
{
    MMLocalSettingManager::shared().saveValue("1", std::string(MMSettingKey::isCalling));
}

void endCalling()
{
    MMLocalSettingManager::shared().saveValue("0", std::string(MMSettingKey::isCalling));
}

} // namespace nivora::shell
