// The control center's board (slot "2"), built into the superview of the control
// center's scroll view, just above its dimmed background, and faded with the
// control center.

#include "shell/ShellEvents.h"
#include "shell/ShellNames.h"
#include "shell/ShellState.h"
#include "shell/ShellSwitches.h"

#include "hosts/springboard/ShellSelectors.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"
#include "scene/OrloModelManager.h"

#include <string>

namespace nivora::shell {
namespace {

// Used both ways: controlCenterWillPresent fades the board to 1.0 and controlCenterWillDismiss
// fades it to 0.0 over the same quarter second.
constexpr double kFadeSeconds = 0.25;
constexpr std::string_view kScrollViewClass = "CCUIScrollView";

// The block captures the board and alpha by reference, which relies on UIKit running an animations
// block before animateWithDuration returns. A block kept for later would need copies of both.
void fadeControlCenterBoard(CGFloat alpha)
{
    std::shared_ptr<UIView> board = OrloModelManager::shared()->getCCScreenModelView();
    UIView::animateWithDuration(kFadeSeconds, [&] { board->setAlpha(alpha); });
}

} // namespace

// Tests the children of the given view, not the view itself, by looking for the class name as a
// substring of each child's description. If the first child of A matches, A is reported once and
// its other children are skipped, while the caller's loop still goes on to A's siblings.
void searchControlCenterHostViews(const std::shared_ptr<UIView>& view,
                                  const std::function<void(std::shared_ptr<UIView>)>& found)
{
    if (!view)
        return;
    // A copy: the callback builds a board into the matched view's superview.
    const std::vector<std::shared_ptr<UIView>> subviews = view->subviews();
    for (const std::shared_ptr<UIView>& subview : subviews) {
        if (objc::description(subview).find(kScrollViewClass) != std::string::npos) {
            found(subview->superview());
            return; // a match ends the walk of this level only
        }
        searchControlCenterHostViews(subview, found);
    }
}

void controlCenterWillPresent(const id& controller)
{
    // Set before the early returns, so showingHomescreenAnswered leaves the home board alone while
    // the control center is up, even if a call ends in the meantime.
    shellState().controlCenterShowing = true;
    OrloModelManager& manager = *OrloModelManager::shared();
    if (!masterSwitchOn()) {
        manager.removeModelViewWithIdentifier("2");
        return;
    }
    fadeControlCenterBoard(1.0);
    if (callFlagOn()) {
        manager.pauseAllVideo();
        return;
    }
    std::shared_ptr<UIView> window = objc::send(controller, sel::window);
    std::function<void(std::shared_ptr<UIView>)> attach = [](std::shared_ptr<UIView> hostView) {
        shellState().controlCenterView = hostView;
        OrloModelManager& manager = *OrloModelManager::shared();
        attachScene(hostView, "2");
        // Pausing everything has to come first, since the other order would stop the control
        // center's own video as well. With no matching view this callback never runs, and what was
        // playing goes on.
        manager.pauseAllVideo();
        manager.playControlCenterVideo();
    };
    objc::send(controller, sel::getSub_success, window, attach);
}

void controlCenterWillDismiss()
{
    ShellState& state = shellState();
    state.controlCenterShowing = false;
    OrloModelManager& manager = *OrloModelManager::shared();
    if (!state.screenOn || callFlagOn()) {
        manager.pauseAllVideo();
        return;
    }
    fadeControlCenterBoard(0.0);
    manager.pauseControlCenterVideo();
    // The two flags are kept up to date while the control center is open, so what resumes here
    // follows the screens as they are now, not as they were when it opened.
    if (state.homeVisible)
        manager.playHomeVideo();
    if (state.lockVisible)
        manager.playLockVideo();
}

} // namespace nivora::shell
