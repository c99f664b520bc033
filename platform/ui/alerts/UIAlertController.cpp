/*
 * Collects actions and text fields first, turns them into views when loadView runs, and places
 * those views at each layout pass. buildViews fills m_buttons in the order shownActions gives, and
 * both layouts read that list, stacking rows by a running y that starts at the height layoutTexts
 * returns and ends as the height of the box. A tap travels from the button to tapAction, which
 * dismisses a presented alert before performing the action. Actions and fields have to be added
 * before the view loads, since the view hierarchy is built from the lists as they stand then.
 */
#include "platform/ui/alerts/UIAlertController.h"

#include "platform/graphics/TextLayout.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/UIScreen.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr UIColor kDimming{0, 0, 0, 0.2};
constexpr UIColor kBoxColor{248 / 255.0, 248 / 255.0, 248 / 255.0, 1};
constexpr UIColor kSeparatorColor{60 / 255.0, 60 / 255.0, 67 / 255.0, 0.29};
constexpr UIColor kSheetTextColor{142 / 255.0, 142 / 255.0, 147 / 255.0, 1};
constexpr CGFloat kCornerRadius = 13;
constexpr CGFloat kPadding = 16;
constexpr CGFloat kTextTop = 20;
constexpr CGFloat kFieldHeight = 30;
constexpr CGFloat kFieldGap = 8;
constexpr CGFloat kSheetMargin = 8;
constexpr CGFloat kHairline = 0.5;

UIAlertController* asAlert(objc::Object* self)
{
    return static_cast<UIAlertController*>(self);
}

CGFloat textHeight(const UILabel& label, CGFloat width)
{
    // Zero tells layoutTexts that the label takes no room and needs no gap. Other heights are
    // rounded up to whole points so the last line fits.
    if (label.text().empty())
        return 0;
    return std::ceil(nv::typeset::textSize(label.text(), label.font(), width, 0).height);
}

} // namespace

void UIAlertController::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::loadView, [](objc::Object* self, SEL) {
        auto* alert = asAlert(self);
        auto view = UIView::create(UIScreen::mainScreen()->bounds());
        view->setBackgroundColor(kDimming);
        // The view has to be set before buildViews, which adds its boxes to view().
        alert->setView(view);
        alert->buildViews();
    });
    cls->addMethod(sel::viewWillLayoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(UIAlertController::objcClass(), self, sel::viewWillLayoutSubviews);
        auto* alert = asAlert(self);
        if (alert->m_style == UIAlertControllerStyle::Alert)
            alert->layoutAlert();
        else
            alert->layoutSheet();
    });
}

std::shared_ptr<UIAlertController> UIAlertController::alertControllerWithTitle(std::optional<std::string> title,
                                                                               std::optional<std::string> message,
                                                                               UIAlertControllerStyle style)
{
    auto alert = UIViewController::create<UIAlertController>();
    alert->m_title = std::move(title);
    alert->m_message = std::move(message);
    alert->m_style = style;
    // Decided once at creation. Both the sheet style and a pad are needed for a popover; an alert
    // on a pad stays Custom.
    bool popover = style == UIAlertControllerStyle::ActionSheet
        && nv::device::currentProfile().idiom == UIUserInterfaceIdiom::Pad;
    alert->setModalPresentationStyle(popover ? UIModalPresentationStyle::Popover : UIModalPresentationStyle::Custom);
    alert->setModalTransitionStyle(UIModalTransitionStyle::CrossDissolve);
    return alert;
}

void UIAlertController::addAction(std::shared_ptr<UIAlertAction> action)
{
    if (!action)
        return;
    // The check comes before the push, so a rejected second cancel action leaves the list as it
    // was. Other styles may repeat freely.
    if (action->style() == UIAlertActionStyle::Cancel)
        for (const auto& existing : m_actions)
            if (existing->style() == UIAlertActionStyle::Cancel)
                throw std::logic_error("UIAlertController can only have one action with the cancel style");
    m_actions.push_back(std::move(action));
}

void UIAlertController::addTextFieldWithConfigurationHandler(
    const std::function<void(const std::shared_ptr<UITextField>&)>& configure)
{
    if (m_style != UIAlertControllerStyle::Alert)
        throw std::logic_error("text fields can only be added to an alert controller of the alert style");
    auto field = UIView::create<UITextField>();
    field->setBorderStyle(UITextBorderStyle::RoundedRect);
    field->setFont(UIFont::systemFontOfSize(13));
    // The field joins the list before configure runs, so the callback already finds it in
    // textFields().
    m_textFields.push_back(field);
    if (configure)
        configure(field);
}

std::vector<std::shared_ptr<UIAlertAction>> UIAlertController::shownActions() const
{
    // The cancel action is set aside and appended at the end, while the others keep the order they
    // were added in: Cancel, A, B becomes A, B, Cancel.
    std::vector<std::shared_ptr<UIAlertAction>> shown;
    std::shared_ptr<UIAlertAction> cancel;
    for (const auto& action : m_actions)
        if (action->style() == UIAlertActionStyle::Cancel)
            cancel = action;
        else
            shown.push_back(action);
    if (cancel)
        shown.push_back(cancel);
    return shown;
}

std::shared_ptr<UIButton> UIAlertController::buttonForAction(const UIAlertAction& action) const
{
    // Matches by identity, not by title, so two actions with equal titles keep separate buttons.
    for (const auto& [a, button] : m_buttons)
        if (a.get() == &action)
            return button;
    return nullptr;
}

void UIAlertController::tapAction(const std::shared_ptr<UIAlertAction>& action)
{
    if (!action || !action->isEnabled())
        return;
    // Without a presenter there is nothing to dismiss, so the action is performed at once.
    if (!presentingViewController()) {
        action->perform();
        return;
    }
    // The lambda holds its own strong reference, because the parameter is only a reference and the
    // action must last until the dismissal completes.
    dismissViewControllerAnimated(true, [action] { action->perform(); });
}

void UIAlertController::buildViews()
{
    bool sheet = m_style == UIAlertControllerStyle::ActionSheet;
    auto box = [] {
        auto v = UIView::create();
        v->setBackgroundColor(kBoxColor);
        v->layer()->setCornerRadius(kCornerRadius);
        v->setClipsToBounds(true);
        return v;
    };
    m_box = box();
    view()->addSubview(m_box);
    m_titleLabel = UIView::create<UILabel>();
    m_titleLabel->setText(m_title.value_or(""));
    m_titleLabel->setFont(sheet ? UIFont::boldSystemFontOfSize(13) : UIFont::boldSystemFontOfSize(17));
    m_titleLabel->setTextColor(sheet ? kSheetTextColor : UIColor::blackColor());
    m_messageLabel = UIView::create<UILabel>();
    m_messageLabel->setText(m_message.value_or(""));
    m_messageLabel->setFont(UIFont::systemFontOfSize(13));
    m_messageLabel->setTextColor(sheet ? kSheetTextColor : UIColor::blackColor());
    for (const auto& label : {m_titleLabel, m_messageLabel}) {
        // Zero means no line limit, so long text wraps instead of being cut.
        label->setNumberOfLines(0);
        label->setTextAlignment(NSTextAlignment::Center);
        m_box->addSubview(label);
    }
    for (const auto& field : m_textFields)
        m_box->addSubview(field);
    // The alert owns its buttons through m_buttons. A strong reference to the alert inside a
    // button's callback would close a cycle and keep both alive.
    std::weak_ptr<UIAlertController> weakSelf = std::static_pointer_cast<UIAlertController>(shared_from_this());
    for (const auto& action : shownActions()) {
        auto button = UIButton::buttonWithType(UIButtonType::Custom);
        button->setTitle(action->title().value_or(""), UIControlStateNormal);
        bool cancel = action->style() == UIAlertActionStyle::Cancel;
        UIColor colour = action->style() == UIAlertActionStyle::Destructive ? UIColor::systemRedColor() : UIColor::systemBlueColor();
        // The normal colour reflects the enabled state at build time, while tapAction reads that
        // state again at each tap.
        button->setTitleColor(action->isEnabled() ? colour : UIColor::systemGrayColor(), UIControlStateNormal);
        button->setTitleColor(colour.colorWithAlphaComponent(0.3), UIControlStateHighlighted);
        CGFloat size = sheet ? 20 : 17;
        button->titleLabel()->setFont(cancel ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size));
        std::weak_ptr<UIAlertAction> weakAction = action;
        button->addAction([weakSelf, weakAction](UIControl&) {
            auto alert = weakSelf.lock();
            auto action = weakAction.lock();
            if (alert && action)
                alert->tapAction(action);
        }, UIControlEventTouchUpInside);
        // Only a sheet splits off its cancel button. In an alert, m_cancelBox stays null and the
        // button joins the others in m_box.
        if (sheet && cancel) {
            m_cancelBox = box();
            view()->addSubview(m_cancelBox);
            m_cancelBox->addSubview(button);
        } else {
            m_box->addSubview(button);
        }
        // Pairs are stored in shown order, so a cancel action is the last entry, which both
        // layouts depend on or allow for.
        m_buttons.emplace_back(action, button);
    }
}

CGFloat UIAlertController::layoutTexts(CGFloat width, CGFloat top)
{
    CGFloat inner = width - 2 * kPadding;
    CGFloat titleHeight = textHeight(*m_titleLabel, inner);
    CGFloat messageHeight = textHeight(*m_messageLabel, inner);
    // With no text and no fields the block takes no height at all, not even its margins, and the
    // buttons start at the top of the box.
    if (titleHeight + messageHeight == 0 && m_textFields.empty())
        return 0;
    CGFloat y = top;
    m_titleLabel->setFrame(CGRectMake(kPadding, y, inner, titleHeight));
    // The 4-point gap appears only between two non-empty texts. For a width of 270, top 20, title
    // height 21 and message height 16, the message starts at 45 and ends at 61, and the result is
    // 81. One text field would add 8 + 30 and make it 119.
    y += titleHeight + (titleHeight > 0 && messageHeight > 0 ? 4 : 0);
    m_messageLabel->setFrame(CGRectMake(kPadding, y, inner, messageHeight));
    y += messageHeight;
    for (const auto& field : m_textFields) {
        y += kFieldGap;
        field->setFrame(CGRectMake(kPadding, y, inner, kFieldHeight));
        y += kFieldHeight;
    }
    // The top margin is repeated below the last item.
    return y + top;
}

void UIAlertController::layoutAlert()
{
    // Separators are made afresh at each pass, so the old ones must leave the box first or they
    // would pile up with every layout.
    for (const auto& separator : m_separators)
        separator->removeFromSuperview();
    m_separators.clear();
    auto line = [&](CGRect frame) {
        auto separator = UIView::create(frame);
        separator->setBackgroundColor(kSeparatorColor);
        m_box->addSubview(separator);
        m_separators.push_back(separator);
    };
    CGFloat y = layoutTexts(kAlertWidth, kTextTop);
    bool sideBySide = m_buttons.size() == 2;
    if (sideBySide) {
        // Two buttons share one row; the cancel button takes the left.
        auto first = m_buttons[0], second = m_buttons[1];
        // shownActions puts cancel second, so it is swapped to the left here. The pairs are
        // copies, which leaves the order of m_buttons untouched.
        if (second.first->style() == UIAlertActionStyle::Cancel)
            std::swap(first, second);
        line(CGRectMake(0, y, kAlertWidth, kHairline));
        first.second->setFrame(CGRectMake(0, y, kAlertWidth / 2, kAlertButtonHeight));
        second.second->setFrame(CGRectMake(kAlertWidth / 2, y, kAlertWidth / 2, kAlertButtonHeight));
        line(CGRectMake(kAlertWidth / 2, y, kHairline, kAlertButtonHeight));
        y += kAlertButtonHeight;
    } else {
        // One button, or three and more, take full-width rows; three rows add 132 to the height.
        for (const auto& [action, button] : m_buttons) {
            line(CGRectMake(0, y, kAlertWidth, kHairline));
            button->setFrame(CGRectMake(0, y, kAlertWidth, kAlertButtonHeight));
            y += kAlertButtonHeight;
        }
    }
    CGRect b = view()->bounds();
    // By now y is the full height of the content. With y at 125 in a 375 by 667 view, the box
    // lands at x 53 (52.5 rounded) and y 271. Rounding keeps the origin on whole points.
    m_box->setFrame(CGRectMake(std::round((b.size.width - kAlertWidth) / 2), std::round((b.size.height - y) / 2), kAlertWidth, y));
}

void UIAlertController::layoutSheet()
{
    for (const auto& separator : m_separators)
        separator->removeFromSuperview();
    m_separators.clear();
    CGRect b = view()->bounds();
    CGFloat width = b.size.width - 2 * kSheetMargin;
    CGFloat y = layoutTexts(width, 14);
    for (const auto& [action, button] : m_buttons) {
        // Cancel is placed in its own box below, so it must not take up a row here.
        if (action->style() == UIAlertActionStyle::Cancel)
            continue;
        // The first button gets no line above it when there is no text, since it would lie on the
        // box's top edge.
        if (y > 0) {
            auto separator = UIView::create(CGRectMake(0, y, width, kHairline));
            separator->setBackgroundColor(kSeparatorColor);
            m_box->addSubview(separator);
            m_separators.push_back(separator);
        }
        button->setFrame(CGRectMake(0, y, width, kSheetButtonHeight));
        y += kSheetButtonHeight;
    }
    // The larger of margin and safe area wins; they are not added. In a view 812 high with a
    // bottom inset of 34, the lower edge is 778.
    CGFloat bottom = b.size.height - std::max(kSheetMargin, view()->safeAreaInsets().bottom);
    if (m_cancelBox) {
        m_cancelBox->setFrame(CGRectMake(kSheetMargin, bottom - kSheetButtonHeight, width, kSheetButtonHeight));
        // buildViews puts the button in as the first subview of this box, and front() relies on
        // that.
        m_cancelBox->subviews().front()->setFrame(m_cancelBox->bounds());
        // Moves the edge up by the cancel box and one margin: 778 becomes 713. Two rows without
        // text make y 114, so the upper box then starts at 599. Without a cancel action the upper
        // box sits on the lower edge itself.
        bottom -= kSheetButtonHeight + kSheetMargin;
    }
    m_box->setFrame(CGRectMake(kSheetMargin, bottom - y, width, y));
}
