/*
 * Builds and updates a contact's row, whose two buttons run blocks supplied from outside. The
 * constructor creates the label and buttons, the initWithStyle:reuseIdentifier: override adds them
 * to the content view after the superclass has initialised, and layoutSubviews places them on each
 * layout pass. setModel changes only text and colours, so whoever reuses a cell has to replace its
 * blocks as well.
 */
#include "panel/contacts/SelectContactCell.h"

#include "platform/graphics/UIFont.h"
#include "platform/ui/UIDevice.h"

namespace {

// The numbered system grays exist from iOS 13 on, so both places that use them ask here first.
bool hasSystemGrays()
{
    return UIDevice::currentDevice()->systemVersionNumber() >= 13;
}

// On older systems the button has no background until setModel colours it. Its corners are rounded
// in layoutRow.
std::shared_ptr<UIButton> roundButton(const char* title)
{
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    if (hasSystemGrays())
        button->setBackgroundColor(UIColor::systemGray6Color());
    return button;
}

} // namespace

void SelectContactCell::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithStyle_reuseIdentifier,
                   [](objc::Object* self, SEL, long style, std::optional<std::string> identifier) {
                       id result = objc::sendSuper(SelectContactCell::objcClass(), self,
                                                   sel::initWithStyle_reuseIdentifier, style, std::move(identifier));
                       auto* cell = static_cast<SelectContactCell*>(self);
                       cell->contentView()->addSubview(cell->m_nameLabel);
                       cell->contentView()->addSubview(cell->m_inCommingCallBtn);
                       cell->contentView()->addSubview(cell->m_outGoingCallBtn);
                       return result;
                   });
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(SelectContactCell::objcClass(), self, sel::layoutSubviews);
        static_cast<SelectContactCell*>(self)->layoutRow();
    });
}

SelectContactCell::SelectContactCell()
    : m_nameLabel(UIView::create<UILabel>()), m_inCommingCallBtn(roundButton("来")), m_outGoingCallBtn(roundButton("去"))
{
    m_nameLabel->setFont(UIFont::systemFontOfSize(14));
    m_nameLabel->setTextColor(UIColor::systemBlueColor());
    // The blocks are read when tapped: a reused cell runs its current contact's.
    m_inCommingCallBtn->addAction(
        [this](UIControl&) {
            if (inCommingBlock)
                inCommingBlock();
        },
        UIControlEventTouchUpInside);
    // Both handlers capture a plain this. The cell owns its buttons, so an owning pointer here
    // would make them keep each other alive.
    m_outGoingCallBtn->addAction(
        [this](UIControl&) {
            if (outGoingBlock)
                outGoingBlock();
        },
        UIControlEventTouchUpInside);
}

UIColor SelectContactCell::buttonColor(bool isSet)
{
    if (isSet)
        return UIColor::systemBlueColor();
    return hasSystemGrays() ? UIColor::systemGray3Color() : UIColor::systemGrayColor();
}

// A null model is allowed and blanks the row: an empty name and both buttons in the unset colour.
void SelectContactCell::setModel(std::shared_ptr<ContactModel> model)
{
    m_model = std::move(model);
    m_nameLabel->setText(m_model ? m_model->name : std::string());
    m_inCommingCallBtn->setBackgroundColor(buttonColor(m_model && m_model->isInComming));
    m_outGoingCallBtn->setBackgroundColor(buttonColor(m_model && m_model->isOutGoing));
}

// Places the row from the right edge inwards. In a content area of 320 by 44, y is 2, the outgoing
// button starts at 270 and the incoming one at 220, and the label runs from 20 to 210, which
// leaves gaps of 10.
void SelectContactCell::layoutRow()
{
    const CGSize content = contentView()->bounds().size;
    const CGFloat y = (content.height - kButtonSide) * 0.5;
    m_outGoingCallBtn->setFrame(CGRectMake(content.width - 50, y, kButtonSide, kButtonSide));
    const CGFloat inX = m_outGoingCallBtn->frame().origin.x - 50;
    m_inCommingCallBtn->setFrame(CGRectMake(inX, y, kButtonSide, kButtonSide));
    m_nameLabel->setFrame(CGRectMake(20, (content.height - 20) * 0.5, inX - 30, 20));
    for (const auto& button : {m_inCommingCallBtn, m_outGoingCallBtn}) {
        // Half the side, 20, turns the 40-point square into a circle.
        button->layer()->setCornerRadius(kButtonSide / 2);
        button->setClipsToBounds(true);
    }
}
