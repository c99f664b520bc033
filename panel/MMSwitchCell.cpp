/*
 * Pairs a text label with a switch and reports changes through a replaceable callback. The views
 * are made in the constructor, then attached and wired in the initialiser. Data flows in through
 * setModel, which sets the text and switch position, and out through the value-changed action,
 * which reads the switch and calls the block; the model itself is not written to.
 */
#include "panel/MMSwitchCell.h"

#include "platform/graphics/UIFont.h"

void MMSwitchCell::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithStyle_reuseIdentifier,
                   [](objc::Object* self, SEL, long style, std::optional<std::string> identifier) {
                       id result = objc::sendSuper(MMSwitchCell::objcClass(), self, sel::initWithStyle_reuseIdentifier,
                                                   style, std::move(identifier));
                       auto* cell = static_cast<MMSwitchCell*>(self);
                       cell->contentView()->addSubview(cell->m_leftLabel);
                       cell->contentView()->addSubview(cell->m_switch);
                       // Wired during initialisation because shared_from_this cannot be used in
                       // the constructor, before a shared_ptr owns the cell.
                       cell->m_switch->addTarget(cell->shared_from_this(), sel::switchValueChanged.sel(),
                                                 UIControlEventValueChanged);
                       return result;
                   });
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(MMSwitchCell::objcClass(), self, sel::layoutSubviews);
        static_cast<MMSwitchCell*>(self)->layoutRow();
    });
    cls->addMethod(sel::switchValueChanged, [](objc::Object* self, SEL, id) {
        auto* cell = static_cast<MMSwitchCell*>(self);
        // A cell without a block ignores the change. The state is read from the cell's own switch,
        // so the sender argument is not needed.
        if (cell->switchCellBlock)
            cell->switchCellBlock(cell->m_switch->isOn());
    });
}

MMSwitchCell::MMSwitchCell() : m_leftLabel(UIView::create<UILabel>()), m_switch(UIView::create<UISwitch>())
{
    m_leftLabel->setFont(UIFont::systemFontOfSize(14));
    m_leftLabel->setTextColor(UIColor::systemBlueColor());
}

void MMSwitchCell::setModel(std::shared_ptr<MMCellModel> model)
{
    m_model = std::move(model);
    m_leftLabel->setText(m_model ? m_model->name : std::string());
    // A null model shows as off. Setting the state in code sends no value-changed event, so
    // binding a row does not call switchCellBlock.
    m_switch->setOn(m_model && m_model->isSwitchOn, false);
}

void MMSwitchCell::layoutRow()
{
    // At 320 by 44 the switch starts at x 260, y 7, and the label runs from x 20 to 260, ending
    // exactly where the switch begins.
    const CGSize content = contentView()->bounds().size;
    m_switch->setFrame(CGRectMake(content.width - 60, (content.height - 30) * 0.5, 50, 30));
    m_leftLabel->setFrame(CGRectMake(20, (content.height - 20) * 0.5, content.width - 80, 20));
}
