/*
 * Builds the full-screen window from a blur and a centred ring, and shows or hides it through its
 * alpha alone. A setProgress call with afterhide books the later fade-out; when a fade-out ends,
 * key status goes back to the window that makeKeyAndVisibleAbove remembered. Nothing here drops
 * the window, so its owner can show it again.
 */
#include "extras/MMWirelessBatteryWindow.h"

#include "extras/MMCircleView.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/UIVisualEffectView.h"

namespace {

constexpr double kFadeSeconds = 0.25;
constexpr double kShownSeconds = 3.0;
constexpr CGFloat kRingMargin = 60;

} // namespace

std::shared_ptr<MMWirelessBatteryWindow> MMWirelessBatteryWindow::create(const CGRect& frame)
{
    auto window = UIView::create<MMWirelessBatteryWindow>(frame);
    window->setUp();
    return window;
}

void MMWirelessBatteryWindow::setUp()
{
    const CGSize size = bounds().size;
    m_effectView = UIVisualEffectView::createWithEffect(UIBlurEffect::effectWithStyle(UIBlurEffectStyle::Light), bounds());
    addSubview(m_effectView);
    // The ring is a square centred both ways: in a window of 390 by 844 its side is 330 and its
    // origin is (30, 257).
    const CGFloat side = size.width - kRingMargin;
    m_circleView = MMCircleView::create(CGRectMake((size.width - side) / 2, (size.height - side) / 2, side, side));
    addSubview(m_circleView);
}

void MMWirelessBatteryWindow::setProgress(double progress, bool animated, bool afterhide)
{
    // Each such call books its own fade-out and cancels no earlier one, so calls must be spaced;
    // decideChargingAnimation does this with its showing flag. The weak pointer lets the window be
    // released during the wait.
    if (afterhide) {
        std::weak_ptr<MMWirelessBatteryWindow> weak = std::static_pointer_cast<MMWirelessBatteryWindow>(shared_from_this());
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(kShownSeconds * NSEC_PER_SEC)),
                       dispatch_get_main_queue(), [weak] {
                           if (auto window = weak.lock())
                               window->hide([] {});
                       });
    }
    m_circleView->setProgress(progress, animated);
}

void MMWirelessBatteryWindow::show()
{
    // Has a visible effect only after a fade-out, since the manager creates the window at alpha 1.
    UIView::animateWithDuration(kFadeSeconds, [this] { setAlpha(1.0); });
}

void MMWirelessBatteryWindow::hide(std::function<void()> completion)
{
    // The completion runs after the fade, when the window may be gone, so it holds a weak pointer;
    // the animation block runs within the call and can use this.
    std::weak_ptr<MMWirelessBatteryWindow> weak = std::static_pointer_cast<MMWirelessBatteryWindow>(shared_from_this());
    UIView::animateWithDuration(kFadeSeconds, [this] { setAlpha(0.0); },
                                [weak, completion = std::move(completion)](bool) {
                                    // The faded window takes no touches; give the keyboard
                                    // and key status back to the shell's window.
                                    if (auto window = weak.lock(); window && window->isKeyWindow())
                                        if (auto previous = window->m_previousKeyWindow.lock())
                                            previous->makeKeyWindow();
                                    // Runs whether or not key status was handed back; an empty
                                    // function is allowed and skipped.
                                    if (completion)
                                        completion();
                                });
}

void MMWirelessBatteryWindow::makeKeyAndVisibleAbove(const std::shared_ptr<UIWindow>& previous)
{
    // If this window is already key, remembering itself would lose the shell's window and leave
    // nothing to hand key status back to.
    if (previous.get() != this)
        m_previousKeyWindow = previous;
    makeKeyAndVisible();
}
