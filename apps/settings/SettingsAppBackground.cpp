/*
 * Keeps a board view showing behind the Settings app's pages by clearing the backgrounds of views
 * laid out over it. rootListDidLoad stores the switch and the board check in one shared state, so
 * until it has run active() is false and no page is cleared or faded. Each container layout
 * records the container there and, while active, puts the board into it. Becoming active adds the
 * board to that container again after a delay, then starts playback; resigning active pauses it.
 */
#include "apps/settings/SettingsAppBackground.h"

#include "apps/AppActivitySelectors.h"
#include "model/MMLocalSettingManager.h"
#include "model/UIToolManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/UIImage.h"
#include "platform/notify/NSNotificationCenter.h"
#include "platform/ui/ApplicationLifecycle.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/containers/UINavigationBar.h"
#include "platform/ui/containers/UINavigationController.h"
#include "platform/ui/tables/UITableView.h"
#include "scene/OrloModelManager.h"

namespace nivora::settingsapp {
namespace {

const std::string kSlot(nivora::screenSlot(UIBoardSlotSettings).identifier); // "3"
constexpr double kActivationDelaySeconds = 0.2;
constexpr double kPageFadeSeconds = 0.25;

bool setting(std::string_view key) { return nv::text::toBool(MMLocalSettingManager::shared().getValueForKey(key)); }

// Layout passes run these hooks on every view many times a second: a view that is
// already clear is left alone.
void clearBackground(UIView& view)
{
    if (view.backgroundColor() != UIColor::clearColor())
        view.setBackgroundColor(UIColor::clearColor());
}

void fadeTo(UIViewController& controller, CGFloat alpha)
{
    auto view = controller.view();
    UIView::animateWithDuration(kPageFadeSeconds, [&] { view->setAlpha(alpha); });
}

} // namespace

SettingsAppState& settingsAppState()
{
    // Never destroyed: the recorded view must not outlive the platform's registries
    // at exit.
    static SettingsAppState& state = *new SettingsAppState;
    return state;
}

void rootListDidLoad(UIViewController& rootList)
{
    auto center = NSNotificationCenter::defaultCenter();
    const id list = rootList.shared_from_this();
    // Registered before the active() test, so an inactive background still hears the app becoming
    // active and can remove its board view. The hook table adds both selectors to the list's
    // class.
    center->addObserver(list, sel::applicationBecomeActive.sel(), UIApplicationDidBecomeActiveNotification);
    center->addObserver(list, sel::applicationResignActive.sel(), UIApplicationWillResignActiveNotification);

    auto& state = settingsAppState();
    state.masterSwitch = setting(MMSettingKey::customType);
    state.boardPresent = UIToolManager::getPSModel()->isValid();
    if (!state.active())
        return;
    if (auto navigation = rootList.navigationController()) {
        auto bar = navigation->navigationBar();
        bar->setTranslucent(true);
        // An empty image, unlike a null one, replaces the bar's standard background with nothing,
        // so the board shows through.
        bar->setBackgroundImage(UIImage::empty(), UIBarMetrics::Default);
        bar->setShadowImage(UIImage::empty());
    }
}

void applicationBecameActive()
{
    if (!settingsAppState().active()) {
        OrloModelManager::shared()->removeModelViewWithIdentifier(kSlot);
        return;
    }
    const dispatch_time_t when = dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(kActivationDelaySeconds * NSEC_PER_SEC));
    // Reads wrapperView when it runs, 200,000,000 ns later, so a container laid out during the
    // delay is the one used. With none recorded yet, nothing is added but playback is still
    // requested.
    dispatch_after(when, dispatch_get_main_queue(), [] {
        const auto& manager = OrloModelManager::shared();
        if (const auto wrapper = settingsAppState().wrapperView)
            manager->addModelViewToSuperView(wrapper, kSlot);
        manager->playNivoraSettingsApp();
    });
}

void applicationWillResignActive() { OrloModelManager::shared()->pauseNivoraSettingsApp(); }

void tableDidLayout(UITableView& table)
{
    if (settingsAppState().active())
        clearBackground(table);
    // The separator switch holds whether the background is active or not.
    if (setting(MMSettingKey::removeSettingsTableLine))
        table.setSeparatorStyle(UITableViewCellSeparatorStyle::None);
}

void viewDidLayout(UIView& view)
{
    // The board view keeps its own background.
    if (settingsAppState().active() && view.restorationIdentifier() != kSlot)
        clearBackground(view);
}

void pageContainerDidLayout(UIView& wrapper)
{
    auto& state = settingsAppState();
    // Recorded even while inactive. The shared pointer keeps this container alive until another
    // one is laid out.
    state.wrapperView = std::static_pointer_cast<UIView>(wrapper.shared_from_this());
    // Cheap on most passes: the builder rebuilds only for a set needs-refresh flag or
    // a new width.
    if (state.active())
        OrloModelManager::shared()->addModelViewToSuperView(state.wrapperView, kSlot);
    else
        OrloModelManager::shared()->removeModelViewWithIdentifier(kSlot);
}

void controllerWillAppear(UIViewController& controller)
{
    if (settingsAppState().active())
        fadeTo(controller, 1.0);
}

// Leaves the page at alpha 0, so controllerWillAppear has to run before it can be seen again:
// going back fades the earlier page from 0 to 1 over 0.25 s.
void controllerWillDisappear(UIViewController& controller)
{
    if (settingsAppState().active())
        fadeTo(controller, 0.0);
}

} // namespace nivora::settingsapp
