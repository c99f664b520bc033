/*
 * Shows a modal alert with a title, a message and a column of buttons, and reports the index of
 * the one tapped. The factory stores the texts and keeps the alert in a shared slot. Loading the
 * view builds the box from those texts and the action titles, so the titles must be set before the
 * view loads. A tap plays a sound, calls the block, fades the backdrop and dismisses, after which
 * the slot is cleared.
 */
#include "panel/PanelColors.h"
#include "panel/MMAlertVC.h"

#include "platform/device/SystemSounds.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIFont.h"

namespace {

constexpr SystemSoundID kTapSound = 1519;

// Holds an owning pointer, so the current alert stays alive even if its creator lets go of it.
// Null when there is none.
std::shared_ptr<MMAlertVC>& sharedAlert()
{
    static std::shared_ptr<MMAlertVC> alert;
    return alert;
}

// The cast is unchecked, so it is right only for methods registered on this class.
MMAlertVC* asAlert(objc::Object* self)
{
    return static_cast<MMAlertVC*>(self);
}

} // namespace

void MMAlertVC::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::viewDidLoad, [](objc::Object* self, SEL) {
        objc::sendSuper(MMAlertVC::objcClass(), self, sel::viewDidLoad);
        auto* alert = asAlert(self);
        // The shield must be added before the box: later subviews lie on top, and a shield added
        // last would take the taps meant for the buttons.
        alert->limitTouchSuperVCWith(*alert->view());
        alert->initSubviews();
    });
    cls->addMethod(sel::viewDidAppear, [](objc::Object* self, SEL, bool animated) {
        objc::sendSuper(MMAlertVC::objcClass(), self, sel::viewDidAppear, animated);
        auto view = asAlert(self)->view();
        // Starts from clear so that the dimming to 20 % black is animated.
        view->setBackgroundColor(UIColor::clearColor());
        UIView::animateWithDuration(kFadeDuration, [&] {
            view->setBackgroundColor(UIColor::blackColor().colorWithAlphaComponent(0.2));
        });
    });
    cls->addMethod(sel::alertAction, [](objc::Object* self, SEL, id sender) {
        if (auto button = std::dynamic_pointer_cast<UIButton>(sender))
            asAlert(self)->action(*button);
    });
    // Touches caught by a shield end here without effect.
    cls->addMethod(sel::ignoreTouch, [](objc::Object*, SEL, id) {});
}

std::shared_ptr<MMAlertVC> MMAlertVC::alertControllerWithTitle(std::string title, std::string message)
{
    auto alert = UIViewController::create<MMAlertVC>();
    alert->titleStr = std::move(title);
    alert->messageStr = std::move(message);
    // This style leaves the presenting screen visible behind the dimmed backdrop.
    alert->setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
    alert->setModalTransitionStyle(UIModalTransitionStyle::CrossDissolve);
    // Replaces an alert still held here; that one is not dismissed by this.
    sharedAlert() = alert;
    return alert;
}

std::shared_ptr<MMAlertVC> MMAlertVC::currentAlert()
{
    return sharedAlert();
}

void MMAlertVC::action(const UIButton& button)
{
    AudioServicesPlaySystemSound(kTapSound);
    // Tags are offset by kFirstButtonTag, so the third button yields 2, its index in the actions.
    // The block runs before dismissal begins, while this alert is still up.
    if (selectedBlock)
        selectedBlock(button.tag() - kFirstButtonTag);
    dismiss();
}

void MMAlertVC::dismiss()
{
    // Both completion blocks hold this pointer, which keeps the alert alive until the dismissal
    // has finished.
    auto self = std::static_pointer_cast<MMAlertVC>(shared_from_this());
    auto view = this->view();
    UIView::animateWithDuration(
        kFadeDuration, [&] { view->setBackgroundColor(UIColor::blackColor().colorWithAlphaComponent(0)); },
        [self](bool) {
            self->dismissViewControllerAnimated(true, [self] {
                // The tap's block may have created another alert in the meantime; clearing without
                // this comparison would drop the new one.
                if (sharedAlert() == self)
                    sharedAlert() = nullptr;
            });
        });
}

void MMAlertVC::limitTouchSuperVCWith(UIView& view)
{
    auto shield = UIButton::buttonWithType(UIButtonType::Custom);
    // Takes the view's size at this moment, so the view must already have its final size.
    shield->setFrame(view.bounds());
    shield->addTarget(shared_from_this(), sel::ignoreTouch.sel(), UIControlEventTouchUpInside);
    view.addSubview(shield);
}

CGFloat MMAlertVC::fitHeight(const std::string& text, const UIFont& font) const
{
    // Empty text takes no height, though the 10-point gap around its label remains.
    if (text.empty())
        return 0;
    // The width must equal that of the labels in initSubviews, or the text would wrap differently
    // from what was measured.
    return nv::typeset::wrappedHeight(text, font, m_boxWidth - 20);
}

void MMAlertVC::initSubviews()
{
    auto root = view();
    const CGFloat width = root->bounds().size.width;
    // A 375-point screen gives a 275-point box and 255 points for text. Must be set before
    // fitHeight is called, which reads it.
    m_boxWidth = width - 100;
    const UIFont titleFont = UIFont::boldSystemFontOfSize(16);
    const UIFont messageFont = UIFont::systemFontOfSize(14);
    const CGFloat titleHeight = fitHeight(titleStr, titleFont);
    const CGFloat messageHeight = fitHeight(messageStr, messageFont);

    // The height of 300 is provisional; the real one is known once the buttons are laid out.
    m_alertView = UIView::create(CGRectMake(50, 10, m_boxWidth, 300));
    m_alertView->setBackgroundColor(UIColor::whiteColor());
    m_alertView->layer()->setCornerRadius(10);
    m_alertView->setClipsToBounds(true);
    root->addSubview(m_alertView);

    m_titleLabel = UIView::create<UILabel>(CGRectMake(10, 10, m_boxWidth - 20, titleHeight));
    m_titleLabel->setTextColor(UIColor::blackColor());
    m_titleLabel->setFont(titleFont);
    // Zero means no limit on the number of lines.
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    m_titleLabel->setText(titleStr);
    m_alertView->addSubview(m_titleLabel);

    m_messageLabel = UIView::create<UILabel>(
        CGRectMake(10, CGRectGetMaxY(m_titleLabel->frame()) + 10, m_boxWidth - 20, messageHeight));
    m_messageLabel->setTextColor(nivora::panel::rgb(51, 51, 51));
    m_messageLabel->setFont(messageFont);
    m_messageLabel->setNumberOfLines(0);
    m_messageLabel->setTextAlignment(NSTextAlignment::Center);
    m_messageLabel->setText(messageStr);
    m_alertView->addSubview(m_messageLabel);

    // Running bottom edge of the content. With a 20-point title and a 17-point message, the title
    // ends at 30 and the message at 57, so buttons start at 67; two of them end at 107 and 147,
    // the box height.
    CGFloat y = CGRectGetMaxY(m_messageLabel->frame()) + 10;
    for (size_t index = 0; index < actions.size(); ++index) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setFrame(CGRectMake(0, y, m_boxWidth, 40));
        button->setTitle(actions[index], UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::systemFontOfSize(15));
        button->setTitleColor(UIColor::systemBlueColor(), UIControlStateNormal);
        button->setTitleColor(UIColor::systemRedColor(), UIControlStateHighlighted);
        // The tag carries the index to the tap handler, so the offset must match the one
        // subtracted there.
        button->setTag(kFirstButtonTag + long(index));
        button->addTarget(shared_from_this(), sel::alertAction.sel(), UIControlEventTouchUpInside);
        m_alertView->addSubview(button);
        y = CGRectGetMaxY(button->frame());
    }
    m_alertView->setFrame(CGRectMake((width - m_boxWidth) / 2, 0, m_boxWidth, y));
    // Centring moves the box without resizing it, so it has to follow the final frame.
    m_alertView->setCenter(CGPointMake(root->bounds().size.width / 2, root->bounds().size.height / 2));
    // The labels swallow touches too, so a tap on the text closes nothing.
    limitTouchSuperVCWith(*m_titleLabel);
    limitTouchSuperVCWith(*m_messageLabel);
}
