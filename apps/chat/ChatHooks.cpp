// The messaging app's hook table, in the order it is installed.

#include "apps/chat/ChatHooks.h"

#include "apps/AppActivitySelectors.h"
#include "apps/chat/ChatBackground.h"
#include "hooking/HookTable.h"
#include "hosts/wechat/MoreViewControllerSelectors.h"
#include "model/NivoraDeliverable.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "scene/OrloModelManager.h"

namespace nivora::chat {
namespace {

using nv::hooking::add;
using nv::hooking::replace;

// The host's implementations, kept by the hooks that replace them.
objc::IMP s_mainFrameViewDidLoad;
// Each class keeps its own slot, since the implementation replaced differs by class; a shared one
// would run another class's layout.
objc::IMP s_tableLayout;
objc::IMP s_viewLayout;
objc::IMP s_imageViewLayout;
objc::IMP s_buttonLayout;
objc::IMP s_controllerViewDidLoad;
objc::IMP s_controllerWillLayout;
objc::IMP s_windowLayout;
objc::IMP s_reloadMoreView;

// Unchecked cast: right only in hooks installed on UIViewController or a class derived from it.
UIViewController& controllerOf(objc::Object* self) { return *static_cast<UIViewController*>(self); }
UIView& viewOf(objc::Object* self) { return *static_cast<UIView*>(self); }

// A layout hook that only clears the view's background while active.
nv::hooking::Replacement clearingLayout(objc::IMP* previous,
                                        std::source_location where = std::source_location::current())
{
    // The slot's address is captured, not its value, because the slot is still empty while the
    // table is being built; it is read at each layout. The default for where is evaluated at the
    // caller, so each table entry carries its own source position.
    return replace(sel::layoutSubviews, [previous](objc::Object* self, SEL) {
        objc::call(*previous, self, sel::layoutSubviews);
        clearBackgroundIfActive(viewOf(self));
    }, previous, where);
}

nv::hooking::HookTable hookTable()
{
    return nv::hooking::HookTable("nivorachat", {
        {"NewMainFrameViewController", {
            replace(sel::viewDidLoad, [](objc::Object* self, SEL) {
                // The host goes first: when its viewDidLoad calls super, the UIViewController hook
                // below runs controllerDidLoad, which sets the flags mainFrameDidLoad tests.
                objc::call(s_mainFrameViewDidLoad, self, sel::viewDidLoad);
                mainFrameDidLoad(controllerOf(self));
            }, &s_mainFrameViewDidLoad),
            add(sel::applicationBecomeActive, [](objc::Object*, SEL) { OrloModelManager::shared()->playWXVideo(); }),
            add(sel::applicationResignActive, [](objc::Object*, SEL) { OrloModelManager::shared()->pauseWXVideo(); }),
        }},
        {"UITableView", {clearingLayout(&s_tableLayout)}},
        {"UIView", {
            replace(sel::layoutSubviews, [](objc::Object* self, SEL) {
                // Reached by plain views and by subclasses whose layout calls super. Clearing
                // after the host's layout overrides a colour it has just set.
                objc::call(s_viewLayout, self, sel::layoutSubviews);
                viewDidLayout(viewOf(self));
            }, &s_viewLayout),
        }},
        {"UIImageView", {
            replace(sel::layoutSubviews, [](objc::Object* self, SEL) {
                // An image view whose layout calls super passes through the UIView hook as well;
                // clearing twice gives the same result.
                objc::call(s_imageViewLayout, self, sel::layoutSubviews);
                imageViewDidLayout(*static_cast<UIImageView*>(self));
            }, &s_imageViewLayout),
        }},
        {"UIButton", {clearingLayout(&s_buttonLayout)}},
        {"UIViewController", {
            replace(sel::viewDidLoad, [](objc::Object* self, SEL) {
                // Runs for each controller whose viewDidLoad reaches this base class, so the board
                // is read again as screens open.
                objc::call(s_controllerViewDidLoad, self, sel::viewDidLoad);
                controllerDidLoad(controllerOf(self));
            }, &s_controllerViewDidLoad),
            replace(sel::viewWillLayoutSubviews, [](objc::Object* self, SEL) {
                objc::call(s_controllerWillLayout, self, sel::viewWillLayoutSubviews);
                // The view exists by now, as it is about to be laid out, so asking for it does not
                // load it early.
                clearBackgroundIfActive(*controllerOf(self).view());
            }, &s_controllerWillLayout),
        }},
        {"iConsoleWindow", {
            replace(sel::layoutSubviews, [](objc::Object* self, SEL) {
                objc::call(s_windowLayout, self, sel::layoutSubviews);
                windowDidLayout(*static_cast<UIWindow*>(self));
            }, &s_windowLayout),
        }},
        {"MoreViewController", {
            replace(sel::reloadMoreView, [](objc::Object* self, SEL) {
                objc::call(s_reloadMoreView, self, sel::reloadMoreView);
                clearBackgroundIfActive(*controllerOf(self).view());
            }, &s_reloadMoreView),
        }},
    });
}

} // namespace

void startChatExtension()
{
    NivoraSetDeliverable(NivoraDeliverable::chat);
    // A static local is initialised once, so a repeated start does not install the hooks over
    // themselves. The deliverable is named first because the hooks use the model as soon as they
    // run.
    static const int installed = hookTable().install();
    (void)installed;
}

} // namespace nivora::chat
