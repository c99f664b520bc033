#pragma once
// An item of a navigation bar: a view of the app's own (a custom-view item) or a
// title that the bar shows as a button sending the item's action to its target.

#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"

#include <memory>
#include <string>

class UIView;

enum class UIBarButtonItemStyle : long { Plain = 0, Done = 2 };

class UIBarButtonItem : public NSObject {
    NV_OBJC_CLASS(UIBarButtonItem, NSObject)
public:
    // initWithCustomView:
    static std::shared_ptr<UIBarButtonItem> createWithCustomView(std::shared_ptr<UIView> view);
    // initWithTitle:style:target:action: (the target is held weakly; the action gets
    // the item when its text ends in a colon).
    static std::shared_ptr<UIBarButtonItem> createWithTitle(std::string title, UIBarButtonItemStyle style,
                                                            const id& target, SEL action);

    const std::shared_ptr<UIView>& customView() const { return m_customView; }
    const std::string& title() const { return m_title; }
    UIBarButtonItemStyle style() const { return m_style; }
    std::shared_ptr<objc::Object> target() const { return m_target.lock(); }
    SEL action() const { return m_action; }

    // Sends the action to the target, as a tap on the item's button does.
    void sendAction();

private:
    std::shared_ptr<UIView> m_customView;
    std::string m_title;
    UIBarButtonItemStyle m_style = UIBarButtonItemStyle::Plain;
    std::weak_ptr<objc::Object> m_target;
    SEL m_action = nullptr;
};
