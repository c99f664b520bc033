/*
 * Setters that store a value and then tell whoever set the change handler, even when the new value
 * equals the old.
 */
#include "platform/ui/containers/UINavigationItem.h"

void UINavigationItem::setTitle(std::string title)
{
    m_title = std::move(title);
    changed();
}

void UINavigationItem::setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item)
{
    m_left = std::move(item);
    changed();
}

void UINavigationItem::setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item)
{
    m_right = std::move(item);
    changed();
}

void UINavigationItem::setHidesBackButton(bool hides)
{
    m_hidesBackButton = hides;
    changed();
}

void UINavigationItem::setBackButtonTitle(std::optional<std::string> title)
{
    m_backButtonTitle = std::move(title);
    changed();
}

void UINavigationItem::changed()
{
    // Runs a copy, so a handler that replaces itself stays alive until it returns.
    if (auto handler = m_changed)
        handler();
}
