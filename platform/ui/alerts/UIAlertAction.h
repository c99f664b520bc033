#pragma once
// A button of an alert: a title, a style and what it does. The handler runs after
// the alert has been dismissed, so it may present the next alert.

#include "platform/objc/NSObject.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

enum class UIAlertActionStyle : long { Default = 0, Cancel = 1, Destructive = 2 };

class UIAlertAction : public NSObject {
    NV_OBJC_CLASS(UIAlertAction, NSObject)
public:
    using Handler = std::function<void(std::shared_ptr<UIAlertAction>)>;

    // actionWithTitle:style:handler:
    static std::shared_ptr<UIAlertAction> actionWithTitle(std::optional<std::string> title, UIAlertActionStyle style,
                                                          Handler handler = nullptr);

    const std::optional<std::string>& title() const { return m_title; }
    UIAlertActionStyle style() const { return m_style; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Runs the handler, if any.
    void perform();

private:
    std::optional<std::string> m_title;
    UIAlertActionStyle m_style = UIAlertActionStyle::Default;
    bool m_enabled = true;
    Handler m_handler;
};
