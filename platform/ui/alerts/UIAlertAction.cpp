/*
 * Builds an action from its parts and runs its handler with the action itself as argument.
 */
#include "platform/ui/alerts/UIAlertAction.h"

std::shared_ptr<UIAlertAction> UIAlertAction::actionWithTitle(std::optional<std::string> title, UIAlertActionStyle style,
                                                              Handler handler)
{
    auto action = objc::make<UIAlertAction>();
    action->m_title = std::move(title);
    action->m_style = style;
    action->m_handler = std::move(handler);
    return action;
}

void UIAlertAction::perform()
{
    // shared_from_this needs the action to be owned by a shared_ptr.
    if (auto handler = m_handler)
        handler(std::static_pointer_cast<UIAlertAction>(shared_from_this()));
}
