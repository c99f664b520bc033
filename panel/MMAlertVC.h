#pragma once
// The panel's own alert: a white box in the middle of a dimmed screen with a title,
// a message and any number of stacked buttons; the pressed button's index goes to
// selectedBlock, then the alert closes. Taps outside the box do nothing. One alert
// is referenced at a time, from its creation until it has finished closing.

#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sel {
inline constinit objc::TypedSelector<void(id)> alertAction{"action:"};
inline constinit objc::TypedSelector<void(id)> ignoreTouch{"ignoreTouch:"};
} // namespace sel

class MMAlertVC : public UIViewController {
    NV_OBJC_CLASS(MMAlertVC, UIViewController)
public:
    static void registerMethods(objc::Class* cls);

    // The first button's tag; a button's index is its tag minus this.
    static constexpr long kFirstButtonTag = 1992;
    static constexpr double kFadeDuration = 0.125;

    // A new alert, over full screen with a cross-dissolve; it becomes the shared one.
    static std::shared_ptr<MMAlertVC> alertControllerWithTitle(std::string title, std::string message);
    // The alert referenced now (null once the last one has closed).
    static std::shared_ptr<MMAlertVC> currentAlert();

    std::string titleStr;
    std::string messageStr;
    std::vector<std::string> actions;
    std::function<void(long index)> selectedBlock;

    const std::shared_ptr<UIView>& alertView() const { return m_alertView; }
    const std::shared_ptr<UILabel>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<UILabel>& messageLabel() const { return m_messageLabel; }

    // Plays the tap sound, reports the button's index, then closes.
    void action(const UIButton& button);
    // Fades the dimming out, then dismisses and releases the shared reference.
    void dismiss();
    // Covers the view with a button that swallows touches.
    void limitTouchSuperVCWith(UIView& view);
    // The height the text needs wrapped across the box's inner width; 0 when empty.
    CGFloat fitHeight(const std::string& text, const UIFont& font) const;

private:
    void initSubviews();
    CGFloat m_boxWidth = 0;
    std::shared_ptr<UIView> m_alertView;
    std::shared_ptr<UILabel> m_titleLabel;
    std::shared_ptr<UILabel> m_messageLabel;
};
