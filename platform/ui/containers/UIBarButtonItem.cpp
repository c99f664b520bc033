/*
 * Builds bar items from a custom view or from a title with a target and action, and sends that
 * action while the target is still alive.
 */
#include "platform/ui/containers/UIBarButtonItem.h"

#include "platform/ui/UIView.h"

#include <string_view>

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::createWithCustomView(std::shared_ptr<UIView> view)
{
    auto item = objc::make<UIBarButtonItem>();
    item->m_customView = std::move(view);
    return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::createWithTitle(std::string title, UIBarButtonItemStyle style,
                                                                  const id& target, SEL action)
{
    auto item = objc::make<UIBarButtonItem>();
    item->m_title = std::move(title);
    item->m_style = style;
    item->m_target = target;
    item->m_action = action;
    return item;
}

void UIBarButtonItem::sendAction()
{
    auto target = m_target.lock();
    if (!target || !m_action)
        return;
    // The selector's text tells whether the method takes an argument: "tapped:" is sent with the
    // item as its sender, "tapped" with nothing.
    std::string_view name = sel_getName(m_action);
    if (!name.empty() && name.back() == ':')
        objc::send<void(id)>(target, m_action, shared_from_this());
    else
        objc::send<void()>(target, m_action);
}
