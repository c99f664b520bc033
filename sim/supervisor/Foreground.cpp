/*
 * Works out which processes' windows make up the screen, from the bottom up, out of the foreground
 * state and a test for running processes. With the screen off the list is empty.
 */
#include "sim/supervisor/Foreground.h"

#include "sim/device/Hosts.h"

namespace nv::sim {

std::vector<ScreenLayer> screenStack(const Foreground& foreground, const std::function<bool(std::string_view)>& running)
{
    using device::control::WindowLayer;
    std::vector<ScreenLayer> stack;
    if (!foreground.screenOn)
        return stack;
    const std::string shell(kShell.executable);
    const bool applicationShown = foreground.frontApplication && running(*foreground.frontApplication);
    // Without a running front application the shell supplies the bottom layer, so it can appear
    // twice, split by window level.
    if (!applicationShown && running(shell))
        stack.push_back({shell, WindowLayer::AtOrBelowNormal});
    if (applicationShown)
        stack.push_back({*foreground.frontApplication, WindowLayer::All});
    if (running(shell))
        stack.push_back({shell, WindowLayer::AboveNormal});
    const std::string callScreen(kCallScreen.executable);
    // As front application the call screen is already listed with all its windows.
    if (foreground.callScreenShown && running(callScreen) && foreground.frontApplication != callScreen)
        stack.push_back({callScreen, WindowLayer::AboveNormal});
    return stack;
}

} // namespace nv::sim
