/*
 * Shows the board through the messaging app by building it into one window and clearing what the
 * app draws over it. controllerDidLoad reads the board and sets the two flags behind active(),
 * which the other functions test first, so nothing is cleared before the first controller has
 * loaded. The layout functions run after the host's own layout and repeat their clearing on each
 * pass.
 */
#include "apps/chat/ChatBackground.h"

#include "apps/AppActivitySelectors.h"
#include "model/UIToolManager.h"
#include "platform/graphics/UIImage.h"
#include "platform/notify/NSNotificationCenter.h"
#include "platform/system/SystemLog.h"
#include "platform/ui/ApplicationLifecycle.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/containers/UINavigationBar.h"
#include "platform/ui/containers/UINavigationController.h"
#include "scene/OrloModelManager.h"

#include <algorithm>
#include <array>

namespace nivora::chat {
namespace {

const std::string kSlot(nivora::screenSlot(UIBoardSlotWeChat).identifier); // "4"
// The heights of the bars' blur views (navigation and status bars) that are hidden;
// others, such as the tab bar's, keep theirs.
constexpr std::array<double, 5> kHiddenBlurHeights = {88, 64, 44, 24, 20};

// Searches the description text, so a private class can be matched by part of its name:
// "VisualEffect" also finds UIVisualEffectView itself.
bool describedAs(const UIView& view, std::string_view part)
{
    return objc::description(&view).find(part) != std::string::npos;
}

} // namespace

ChatState& chatState()
{
    // Never destroyed: the recorded window must not outlive the platform's window
    // registry at exit.
    static ChatState& state = *new ChatState;
    return state;
}

void controllerDidLoad(UIViewController& controller)
{
    auto& state = chatState();
    state.ready = true;
    const auto board = UIToolManager::getWXModel();
    state.boardPresent = board->isValid();
    nv::syslog::write("********boardModel:" + board->name.value_or("(null)") + "********");
    if (!state.active())
        return;
    if (auto navigation = controller.navigationController()) {
        auto bar = navigation->navigationBar();
        bar->setTranslucent(true);
        // An empty image is not the same as none: without a custom background image the bar draws
        // its standard background, and a custom shadow image is ignored too.
        bar->setBackgroundImage(UIImage::empty(), UIBarMetrics::Default);
        bar->setShadowImage(UIImage::empty());
    }
}

void mainFrameDidLoad(UIViewController& mainFrame)
{
    // Relies on controllerDidLoad having run: otherwise the flags are unset and no observer is
    // added.
    if (!chatState().active())
        return;
    auto center = NSNotificationCenter::defaultCenter();
    const id frame = mainFrame.shared_from_this();
    center->addObserver(frame, sel::applicationBecomeActive.sel(), UIApplicationDidBecomeActiveNotification);
    center->addObserver(frame, sel::applicationResignActive.sel(), UIApplicationWillResignActiveNotification);
}

void viewDidLayout(UIView& view)
{
    if (!chatState().active())
        return;
    // The board view keeps its own background.
    if (view.restorationIdentifier() != kSlot)
        view.setBackgroundColor(UIColor::clearColor());
    // Heights are compared exactly: a blur view 64 points high disappears, one of 64.5 or 83
    // stays.
    if (describedAs(view, "VisualEffect")
        && std::ranges::find(kHiddenBlurHeights, view.frame().size.height) != kHiddenBlurHeights.end())
        view.setAlpha(0.0);
    if (describedAs(view, "UISearchBarBackground"))
        view.setAlpha(0.0);
}

void imageViewDidLayout(UIImageView& imageView)
{
    if (!chatState().active())
        return;
    if (imageView.restorationIdentifier() != kSlot)
        imageView.setBackgroundColor(UIColor::clearColor());
    if (describedAs(imageView, "TextFieldImageBackgroundView"))
        imageView.setAlpha(0.0);
}

void windowDidLayout(UIWindow& window)
{
    auto& state = chatState();
    if (!state.active()) {
        OrloModelManager::shared()->removeModelViewWithIdentifier(kSlot);
        return;
    }
    if (state.window)
        return;
    // Built once per run of the app; the build starts the videos.
    state.window = std::static_pointer_cast<UIWindow>(window.shared_from_this());
    // The window is recorded before the build, so a layout pass set off by adding the board
    // returns at the check above.
    OrloModelManager::shared()->addModelViewToSuperView(state.window, kSlot);
}

// Makes no exception for the board view, unlike viewDidLayout, so callers must pass other views.
void clearBackgroundIfActive(UIView& view)
{
    if (chatState().active())
        view.setBackgroundColor(UIColor::clearColor());
}

} // namespace nivora::chat
