/*
 * Wraps a button as the item's custom view; the button itself carries the target and action,
 * because a bar item does not send its own for a custom view.
 */
#include "panel/TextBarButton.h"

#include "platform/ui/UIButton.h"

namespace nivora::panel {

std::shared_ptr<UIBarButtonItem> textBarButton(const char* title, const id& target, SEL action)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setFrame(CGRectMake(0, 0, 60, 40));
    button->setTitle(title, UIControlStateNormal);
    // A custom-type button does not colour its title with the tint, so the blue is set explicitly.
    button->setTitleColor(UIColor::systemBlueColor(), UIControlStateNormal);
    button->addTarget(target, action, UIControlEventTouchUpInside);
    return UIBarButtonItem::createWithCustomView(button);
}

} // namespace nivora::panel
