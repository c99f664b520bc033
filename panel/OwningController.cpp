/*
 * Climbs the superview chain and tests each ancestor's next responder, since a controller is the
 * next responder of its own root view.
 */
#include "panel/OwningController.h"

#include "platform/ui/UIViewController.h"

namespace nivora::panel {

std::shared_ptr<UIViewController> owningViewController(const UIView& view)
{
    // The view's own next responder is not asked: a controller's root view passed in finds an
    // outer controller or null.
    for (auto ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
        if (auto* controller = dynamic_cast<UIViewController*>(ancestor->nextResponder()))
            return std::static_pointer_cast<UIViewController>(controller->shared_from_this());
    }
    return nullptr;
}

} // namespace nivora::panel
