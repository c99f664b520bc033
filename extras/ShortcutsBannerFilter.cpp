/*
 * Decides, for each banner the shell is about to present, whether it is hidden and soon dismissed
 * or shown as usual. The request's content header names the banner's app, and the switch is read
 * only when that header matches. In both cases the call goes on to the host's implementation with
 * its completion, so hiding never cuts the host's presentation short.
 */
#include "extras/ShortcutsBannerFilter.h"

#include "extras/ExtrasSwitches.h"
#include "extras/HomeScreenExtras.h"
#include "hosts/springboard/ShellSelectors.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/objc/Message.h"
#include "platform/ui/UIViewController.h"

#include <string>

namespace nivora::extras {
namespace {

constexpr double kDismissalSeconds = 0.01;

// The request's content header as "%@" prints it: "(null)" when there is none.
std::string headerOf(const id& request)
{
    // Both steps are guarded by respondsToSelector, so a request or content of another class gives
    // "(null)". That text matches neither name below, and the banner is treated as ordinary.
    if (!request || !objc::respondsToSelector(request.get(), sel::content.sel()))
        return "(null)";
    id content = objc::send(request, sel::content);
    if (!content || !objc::respondsToSelector(content.get(), sel::header.sel()))
        return "(null)";
    return objc::send(content, sel::header);
}

bool isShortcutsBanner(const id& request)
{
    const std::string header = headerOf(request);
    // The whole header must match, in either spelling.
    return header == "快捷指令" || header == "Shortcuts";
}

} // namespace

void presentNotificationViewController(objc::Object* self, SEL, std::shared_ptr<UIViewController> controller, bool,
                                       id request, std::function<void()> completion)
{
    auto view = controller ? controller->view() : nullptr;
    if (isShortcutsBanner(request) && extrasSwitch(MMSettingKey::closeShortcutsBanner)) {
        if (view)
            view->setHidden(true);
        // Held weakly, so the waiting block does not keep the presenter alive.
        std::weak_ptr<objc::Object> destination = self->shared_from_this();
        // 0.01 s * NSEC_PER_SEC is 10,000,000 ns.
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(kDismissalSeconds * NSEC_PER_SEC)),
                       dispatch_get_main_queue(), [destination] {
                           objc::send(destination.lock(), sel::_dismissPresentedBannerAnimated_reason_forceIfSticky,
                                      true, std::string(), true);
                       });
    } else if (view) {
        view->setHidden(false);
    }
    objc::call(hostImplementations().presentNotificationViewController, self,
               sel::_presentNotificationViewController_modal_forRequest_completion, std::move(controller), false,
               std::move(request), std::move(completion));
}

} // namespace nivora::extras
