#pragma once
// Alerts and action sheets. An alert is a box in the middle of a dimmed screen with
// a title, a message, its text fields and its buttons (side by side when there are
// two, else one above the other, the cancel button last); an action sheet is a
// group of buttons at the bottom of the screen with the cancel button apart below
// it. Both are presented over the full screen with a cross-dissolve, so the
// presenter hears no appearance calls. A tap on a button dismisses the alert and
// then runs the action's handler.
//
// On a pad an action sheet is a popover: presented without a source view or bar
// button item it fails loudly.

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/alerts/UIAlertAction.h"
#include "platform/ui/text/UITextField.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class UIAlertControllerStyle : long { ActionSheet = 0, Alert = 1 };

class UIAlertController : public UIViewController {
    NV_OBJC_CLASS(UIAlertController, UIViewController)
public:
    static void registerMethods(objc::Class* cls);

    static constexpr CGFloat kAlertWidth = 270;
    static constexpr CGFloat kAlertButtonHeight = 44;
    static constexpr CGFloat kSheetButtonHeight = 57;

    // alertControllerWithTitle:message:preferredStyle:
    static std::shared_ptr<UIAlertController> alertControllerWithTitle(std::optional<std::string> title,
                                                                       std::optional<std::string> message,
                                                                       UIAlertControllerStyle style);

    UIAlertControllerStyle preferredStyle() const { return m_style; }
    const std::optional<std::string>& alertTitle() const { return m_title; }
    const std::optional<std::string>& message() const { return m_message; }
    void setMessage(std::optional<std::string> message) { m_message = std::move(message); }

    // A second cancel action fails loudly (std::logic_error).
    void addAction(std::shared_ptr<UIAlertAction> action);
    const std::vector<std::shared_ptr<UIAlertAction>>& actions() const { return m_actions; }
    // Alerts only (an action sheet fails loudly); `configure` sets the new field up.
    void addTextFieldWithConfigurationHandler(const std::function<void(const std::shared_ptr<UITextField>&)>& configure);
    const std::vector<std::shared_ptr<UITextField>>& textFields() const { return m_textFields; }

    // The button of an action, once the view is built (null otherwise).
    std::shared_ptr<UIButton> buttonForAction(const UIAlertAction& action) const;
    // The box that holds title, message, fields and buttons (the sheet's upper group).
    const std::shared_ptr<UIView>& contentView() const { return m_box; }

    // Dismisses the alert and then runs the action's handler.
    void tapAction(const std::shared_ptr<UIAlertAction>& action);

private:
    void buildViews();
    void layoutAlert();
    void layoutSheet();
    // The actions in the order shown: the cancel action last.
    std::vector<std::shared_ptr<UIAlertAction>> shownActions() const;
    CGFloat layoutTexts(CGFloat width, CGFloat top);

    UIAlertControllerStyle m_style = UIAlertControllerStyle::Alert;
    std::optional<std::string> m_title;
    std::optional<std::string> m_message;
    std::vector<std::shared_ptr<UIAlertAction>> m_actions;
    std::vector<std::shared_ptr<UITextField>> m_textFields;
    std::shared_ptr<UIView> m_box;
    std::shared_ptr<UIView> m_cancelBox;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_messageLabel;
    std::vector<std::pair<std::shared_ptr<UIAlertAction>, std::shared_ptr<UIButton>>> m_buttons;
    std::vector<std::shared_ptr<UIView>> m_separators;
};
