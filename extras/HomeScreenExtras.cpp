/*
 * Holds the hook bodies for the shell's launch and its home screen. The launch body reads the
 * double-tap switch and registers two observers on the shell object. From then on a double tap on
 * an icon list posts the lock notification, which the shell object answers by pressing its lock
 * button, and a battery notification runs the charging decision. The other bodies read their
 * switch on every call.
 */
#include "extras/HomeScreenExtras.h"

#include "extras/ChargingDecision.h"
#include "extras/ExtrasSelectors.h"
#include "extras/ExtrasSwitches.h"
#include "hosts/springboard/ShellSelectors.h"
#include "model/MMNotificationCenter.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/notify/NSNotificationCenter.h"
#include "platform/objc/Ivar.h"
#include "platform/objc/Message.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIView.h"

#include <algorithm>

namespace nivora::extras {
namespace {

// Fixed for the life of the shell: read once, at launch.
bool g_doubleTapLock = false;

constexpr unsigned long kIconLabelsHidden = 2;
constexpr double kPageControlRemovalSeconds = 0.2;

// Matches a one-finger double tap whoever added it, not just the one from layoutIconsNow.
// Recognizers of other kinds fail the cast and are passed over.
bool hasDoubleTapRecognizer(const UIView& view)
{
    return std::ranges::any_of(view.gestureRecognizers(), [](const auto& recognizer) {
        auto* tap = dynamic_cast<const UITapGestureRecognizer*>(recognizer.get());
        return tap && tap->numberOfTapsRequired() == 2 && tap->numberOfTouchesRequired() == 1;
    });
}

} // namespace

// Being function-local, the struct is built on first use and so is ready even when a library
// constructor asks for it.
HostImplementations& hostImplementations()
{
    static HostImplementations implementations;
    return implementations;
}

void applicationDidFinishLaunching(objc::Object* self, SEL, id application)
{
    objc::call(hostImplementations().applicationDidFinishLaunching, self, sel::applicationDidFinishLaunching,
               std::move(application));
    g_doubleTapLock = extrasSwitch(MMSettingKey::doubleTapLock);
    id shell = self->shared_from_this();
    NSNotificationCenter::defaultCenter()->addObserver(shell, sel::receivedLockNoti.sel(), kLockNotification);
    MMNotificationCenter::defaultCenter().addObserver(shell, sel::receivedBatteryStateChangeNoti.sel(),
                                                      kBatteryStateChangedNotification);
    // Set without asking the device, so a charger that is already connected at launch can play the
    // animation too.
    batteryState().armed = true;
}

void receivedLockNoti(objc::Object* self, SEL)
{
    objc::send(self, sel::_simulateLockButtonPress);
}

void receivedBatteryStateChangeNoti(objc::Object*, SEL)
{
    decideChargingAnimation();
}

void layoutIconsNow(objc::Object* self, SEL)
{
    // One recognizer a list is enough: the recognizers of one view would not
    // recognize the same double tap together.
    if (g_doubleTapLock) {
        // Layout runs again and again on the same list, so the check comes before each addition.
        auto* list = dynamic_cast<UIView*>(self);
        if (list && !hasDoubleTapRecognizer(*list)) {
            auto recognizer = UIGestureRecognizer::createWithTarget<UITapGestureRecognizer>(self->shared_from_this(),
                                                                                            sel::handleDoubleTap.sel());
            recognizer->setNumberOfTapsRequired(2);
            recognizer->setNumberOfTouchesRequired(1);
            list->addGestureRecognizer(recognizer);
        }
    }
    objc::call(hostImplementations().layoutIconsNow, self, sel::layoutIconsNow);
}

unsigned long iconViewConfigurationOptions(objc::Object* self, SEL)
{
    // With the switch on the host is not asked, so its options are replaced as a whole, not
    // combined with this one.
    if (extrasSwitch(MMSettingKey::hideAppName))
        return kIconLabelsHidden;
    return objc::call(hostImplementations().iconViewConfigurationOptions, self, sel::iconViewConfigurationOptions);
}

void handleDoubleTap(objc::Object*, SEL, id)
{
    // The list does not lock by itself; the observer registered at launch does.
    NSNotificationCenter::defaultCenter()->postNotificationName(kLockNotification);
}

void dockLayoutSubviews(objc::Object* self, SEL)
{
    objc::call(hostImplementations().dockLayoutSubviews, self, sel::layoutSubviews);
    if (!extrasSwitch(MMSettingKey::removeDockBackground))
        return;
    // Looked up after the host's layout and on every pass, so a background put back by the host is
    // removed again. An ivar that is empty or holds no view fails the cast and is left alone.
    const objc::Ivar* ivar = class_getInstanceVariable(self->isa(), "_backgroundView");
    if (auto background = std::dynamic_pointer_cast<UIView>(object_getIvar(self, ivar)))
        background->removeFromSuperview();
}

id pageControlInitWithFrame(objc::Object* self, SEL, CGRect frame)
{
    // An initializer may return another object than self, so the code below works on the result.
    id control = objc::call(hostImplementations().pageControlInitWithFrame, self, sel::initWithFrame, frame);
    if (extrasSwitch(MMSettingKey::removeHomePageControl)) {
        // Weak, so the wait does not keep the control alive; if it is gone by then, or is no
        // UIView, nothing happens.
        std::weak_ptr<UIView> view = std::dynamic_pointer_cast<UIView>(control);
        // During its initializer the control has no superview yet to be removed from; the delay
        // leaves its owner time to add it.
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(kPageControlRemovalSeconds * NSEC_PER_SEC)),
                       dispatch_get_main_queue(), [view] {
                           if (auto dots = view.lock())
                               dots->removeFromSuperview();
                       });
    }
    return control;
}

} // namespace nivora::extras
