// The Settings app's hook table, in the order it is installed.

#include "apps/settings/SettingsAppHooks.h"

#include "apps/AppActivitySelectors.h"
#include "apps/settings/SettingsAppBackground.h"
#include "hooking/HookTable.h"
#include "model/NivoraDeliverable.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/tables/UITableView.h"

namespace nivora::settingsapp {
namespace {

using nv::hooking::add;
using nv::hooking::replace;

// The host's implementations, kept by the hooks that replace them.
objc::IMP s_rootViewDidLoad;
// The hooks capture nothing, so each replaced method needs its own variable here; two sharing one
// would call the wrong class's implementation.
objc::IMP s_rootViewWillAppear;
objc::IMP s_tableLayout;
objc::IMP s_viewLayout;
objc::IMP s_controllerWillDisappear;
objc::IMP s_controllerWillAppear;
objc::IMP s_wrapperLayout;

// The cast is unchecked and holds because a hook runs on an instance of the class it is installed
// on, or of a subclass.
UIViewController& controllerOf(objc::Object* self) { return *static_cast<UIViewController*>(self); }
UIView& viewOf(objc::Object* self) { return *static_cast<UIView*>(self); }

// Each replacement calls the saved host implementation first, so what the background then sets
// overrides colours and separators from the same layout pass.
nv::hooking::HookTable hookTable()
{
    return nv::hooking::HookTable("nivorasettingsapp", {
        {"PSUIPrefsListController", {
            replace(sel::viewDidLoad, [](objc::Object* self, SEL) {
                objc::call(s_rootViewDidLoad, self, sel::viewDidLoad);
                rootListDidLoad(controllerOf(self));
            }, &s_rootViewDidLoad),
            replace(sel::viewWillAppear, [](objc::Object* self, SEL, bool animated) {
                // Only forwards: the fade comes from the UIViewController hook below, if the
                // host's implementation calls up to it.
                objc::call(s_rootViewWillAppear, self, sel::viewWillAppear, animated);
            }, &s_rootViewWillAppear),
            add(sel::applicationBecomeActive, [](objc::Object*, SEL) { applicationBecameActive(); }),
            add(sel::applicationResignActive, [](objc::Object*, SEL) { applicationWillResignActive(); }),
        }},
        {"UITableView", {
            replace(sel::layoutSubviews, [](objc::Object* self, SEL) {
                objc::call(s_tableLayout, self, sel::layoutSubviews);
                tableDidLayout(*static_cast<UITableView*>(self));
            }, &s_tableLayout),
        }},
        {"UIView", {
            replace(sel::layoutSubviews, [](objc::Object* self, SEL) {
                // Reached by view classes that do not override layoutSubviews or that call up from
                // their override. A table that calls up passes both hooks, and the second clearing
                // finds it already clear.
                objc::call(s_viewLayout, self, sel::layoutSubviews);
                viewDidLayout(viewOf(self));
            }, &s_viewLayout),
        }},
        {"UIViewController", {
            replace(sel::viewWillDisappear, [](objc::Object* self, SEL, bool animated) {
                objc::call(s_controllerWillDisappear, self, sel::viewWillDisappear, animated);
                controllerWillDisappear(controllerOf(self));
            }, &s_controllerWillDisappear),
            replace(sel::viewWillAppear, [](objc::Object* self, SEL, bool animated) {
                objc::call(s_controllerWillAppear, self, sel::viewWillAppear, animated);
                controllerWillAppear(controllerOf(self));
            }, &s_controllerWillAppear),
        }},
        {"UIViewControllerWrapperView", {
            replace(sel::layoutSubviews, [](objc::Object* self, SEL) {
                objc::call(s_wrapperLayout, self, sel::layoutSubviews);
                pageContainerDidLayout(viewOf(self));
            }, &s_wrapperLayout),
        }},
    });
}

} // namespace

void startSettingsAppExtension()
{
    // Set before the install, so that the hooks find the model already told which deliverable it
    // serves.
    NivoraSetDeliverable(NivoraDeliverable::settingsApp);
    // A function static is initialised once, so later calls skip the install. Installing twice
    // could save a hook as its own host implementation, and it would then call itself without end.
    static const int installed = hookTable().install();
    (void)installed;
}

} // namespace nivora::settingsapp
