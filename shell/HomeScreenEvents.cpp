// The home screen's board (slot "0"): the shell asks whether the home screen shows at
// every change of what is in front, and may ask again with the same answer; only
// changes are acted on.

#include "shell/ShellEvents.h"
#include "shell/ShellState.h"
#include "shell/ShellSwitches.h"

#include "scene/OrloModelManager.h"

namespace nivora::shell {

void homeScreenLaidOut(const std::shared_ptr<UIView>& view)
{
    shellState().homeView = view;
}

void showingHomescreenAnswered(bool showing)
{
    ShellState& state = shellState();
    if (showing == state.homeVisible)
        return;
    state.homeVisible = showing;
    OrloModelManager& manager = *OrloModelManager::shared();
    if (!masterSwitchOn()) {
        manager.removeModelViewWithIdentifier("0");
        return;
    }
    if (callFlagOn()) {
        manager.pauseAllVideo();
        return;
    }
    if (!showing) {
        manager.pauseHomeVideo();
        return;
    }
    // Under the control center the home board stays as the control center left it.
    if (state.controlCenterShowing)
        return;
    attachScene(state.homeView, "0");
    manager.playHomeVideo();
}

} // namespace nivora::shell
