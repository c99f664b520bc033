#pragma once
// What a view controller shows in a navigation bar while it is on top: a title, a
// left item (which takes the back button's place) and a right item. A bar showing
// the item hears of every change.

#include "platform/objc/NSObject.h"
#include "platform/ui/containers/UIBarButtonItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class UINavigationItem : public NSObject {
    NV_OBJC_CLASS(UINavigationItem, NSObject)
public:
    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    const std::shared_ptr<UIBarButtonItem>& leftBarButtonItem() const { return m_left; }
    void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item);
    const std::shared_ptr<UIBarButtonItem>& rightBarButtonItem() const { return m_right; }
    void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item);
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);
    // The text of the back button leading to this item's page (its title when unset).
    const std::optional<std::string>& backButtonTitle() const { return m_backButtonTitle; }
    void setBackButtonTitle(std::optional<std::string> title);

    // Set by the bar that shows the item.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    void changed();

    std::string m_title;
    std::shared_ptr<UIBarButtonItem> m_left;
    std::shared_ptr<UIBarButtonItem> m_right;
    bool m_hidesBackButton = false;
    std::optional<std::string> m_backButtonTitle;
    std::function<void()> m_changed;
};
