// The lock screen's board (slot "1"), built into the view of the lock screen's fixed
// footer controller.

#include "shell/ShellEvents.h"
#include "shell/ShellState.h"
#include "shell/ShellSwitches.h"

#include "model/MMLocalSettingManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Text.h"
#include "platform/ui/UIView.h"
#include "scene/OrloModelManager.h"

namespace nivora::shell {
namespace {

// As a dispatch delta this comes to 0.2 * NSEC_PER_SEC, or 200,000,000 ns.
constexpr double kRefreshDelaySeconds = 0.2;

} // namespace

void lockScreenLaidOut(const std::shared_ptr<UIView>& view)
{
    OrloModelManager& manager = *OrloModelManager::shared();
    if (callFlagOn()) {
        manager.pauseAllVideo();
        return;
    }
    ShellState& state = shellState();
    // Stored even while the screen is off, because refreshLockScreen takes the view to rebuild
    // from here.
    state.lockView = view;
    if (!state.screenOn)
        return;
    if (masterSwitchOn())
        attachScene(state.lockView, "1");
    else
        manager.removeModelViewWithIdentifier("1");
}

void lockScreenWillAppear()
{
    shellState().lockVisible = true;
}

void lockScreenDidAppear()
{
    ShellState& state = shellState();
    state.lockVisible = true;
    OrloModelManager& manager = *OrloModelManager::shared();
    if (callFlagOn()) {
        manager.pauseAllVideo();
        return;
    }
    // The home video stops whether or not the screen is on. With the screen off the lock video is
    // not started here; screenTurned(true) starts it later.
    manager.pauseHomeVideo();
    if (state.screenOn)
        manager.playLockVideo();
}

// Needs no check of the call flag or the switch, because pausing starts nothing. Clearing the flag
// also keeps controlCenterWillDismiss from resuming the lock video.
void lockScreenWillDisappear()
{
    shellState().lockVisible = false;
    OrloModelManager::shared()->pauseLockVideo();
}

// Runs shortly after the screen went off: a lock screen left in landscape, or one
// whose board was changed, is built again while nobody looks.
void refreshLockScreen()
{
    const std::shared_ptr<UIView> lockView = shellState().lockView;
    // Without a stored view the frame is zero, and 0 > 0 is false, so the landscape test fails and
    // only a changed board can lead to a rebuild.
    const CGRect frame = lockView ? lockView->frame() : CGRectZero;
    const bool landscape = frame.size.width > frame.size.height;
    const bool boardChanged = nv::text::toBool(
        MMLocalSettingManager::shared().getValueForKey(MMSettingKey::lockScreenNeedRefresh));
    if (!landscape && !boardChanged)
        return;
    const CGSize size = frame.size;
    // The block runs after this function has returned, so it captures by value; its copy of the
    // shared pointer keeps the view alive until then.
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(kRefreshDelaySeconds * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), [lockView, landscape, size] {
                       // Swaps the sides and moves the origin to zero: a frame of 844 x 390
                       // becomes 390 x 844. This comes before attachScene so that the board is
                       // built into the upright view.
                       if (landscape && lockView)
                           lockView->setFrame(CGRectMake(0, 0, size.height, size.width));
                       if (masterSwitchOn())
                           attachScene(lockView, "1");
                       // Comes last so that a video started by the rebuild would be paused too;
                       // the screen has just gone off.
                       OrloModelManager::shared()->pauseAllVideo();
                   });
}

} // namespace nivora::shell
