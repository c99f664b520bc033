/*
 * Connects the extras to the shell's classes. startExtras lists, class by class, the methods to
 * replace and the methods to add, and installs the list as one table. Each replacement comes with
 * a slot in hostImplementations(), through which its body reaches the host's own method. The
 * battery replacement is defined here and feeds the charging decision.
 */
#include "extras/ExtrasHooks.h"

#include "extras/ChargingDecision.h"
#include "extras/ExtrasSelectors.h"
#include "extras/HomeScreenExtras.h"
#include "extras/ShortcutsBannerFilter.h"
#include "hooking/HookTable.h"
#include "hosts/springboard/ShellSelectors.h"
#include "model/NivoraDeliverable.h"
#include "platform/objc/Message.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIView.h"

namespace nivora::extras {
namespace {

void updateBatteryState(objc::Object* self, SEL, nv::plist::Dictionary information)
{
    // The shell finishes its own update before batteryUpdated posts the notification that leads to
    // the decision.
    objc::call(hostImplementations().updateBatteryState, self, sel::updateBatteryState, information);
    batteryUpdated(information);
}

} // namespace

void startExtras()
{
    using nv::hooking::add;
    using nv::hooking::replace;
    NivoraSetDeliverable(NivoraDeliverable::extras);
    // The slots live in a function-local static, so their addresses stay valid after this function
    // returns, when the hook bodies read them.
    HostImplementations& host = hostImplementations();
    // Entries made with add carry no slot, as their bodies call no host implementation; the
    // observers and the recognizer set up in HomeScreenExtras.cpp lead to them.
    nv::hooking::HookTable table("nivoraextras", {
        {"SpringBoard", {
            replace(sel::applicationDidFinishLaunching, applicationDidFinishLaunching, &host.applicationDidFinishLaunching),
            add(sel::receivedLockNoti, receivedLockNoti),
            add(sel::receivedBatteryStateChangeNoti, receivedBatteryStateChangeNoti),
        }},
        {"SBIconListView", {
            replace(sel::layoutIconsNow, layoutIconsNow, &host.layoutIconsNow),
            replace(sel::iconViewConfigurationOptions, iconViewConfigurationOptions, &host.iconViewConfigurationOptions),
            add(sel::handleDoubleTap, handleDoubleTap),
        }},
        {"SBDockView", {
            replace(sel::layoutSubviews, dockLayoutSubviews, &host.dockLayoutSubviews),
        }},
        {"SBIconListPageControl", {
            replace(sel::initWithFrame, pageControlInitWithFrame, &host.pageControlInitWithFrame),
        }},
        {"SBUIController", {
            replace(sel::updateBatteryState, updateBatteryState, &host.updateBatteryState),
        }},
        {"SBNotificationBannerDestination", {
            replace(sel::_presentNotificationViewController_modal_forRequest_completion,
                    presentNotificationViewController, &host.presentNotificationViewController),
        }},
    });
    table.install();
}

} // namespace nivora::extras
