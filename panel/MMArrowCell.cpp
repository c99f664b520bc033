/*
 * Builds a row from two labels that are created in the constructor and attached to the content
 * view once the superclass initialiser has run. The model supplies only the left text. Both frames
 * are computed from the content view's size in each layout pass, so a cell can take a new model
 * without its geometry changing.
 */
#include "panel/MMArrowCell.h"

#include "platform/graphics/UIFont.h"

void MMArrowCell::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithStyle_reuseIdentifier,
                   [](objc::Object* self, SEL, long style, std::optional<std::string> identifier) {
                       // The superclass initialiser runs before the content view is touched, since
                       // that view belongs to the superclass.
                       id result = objc::sendSuper(MMArrowCell::objcClass(), self, sel::initWithStyle_reuseIdentifier,
                                                   style, std::move(identifier));
                       auto* cell = static_cast<MMArrowCell*>(self);
                       cell->contentView()->addSubview(cell->m_leftLabel);
                       cell->contentView()->addSubview(cell->m_arrowLabel);
                       return result;
                   });
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(MMArrowCell::objcClass(), self, sel::layoutSubviews);
        static_cast<MMArrowCell*>(self)->layoutRow();
    });
}

MMArrowCell::MMArrowCell() : m_leftLabel(UIView::create<UILabel>()), m_arrowLabel(UIView::create<UILabel>())
{
    m_leftLabel->setFont(UIFont::systemFontOfSize(14));
    m_leftLabel->setTextColor(UIColor::systemBlueColor());
    m_arrowLabel->setFont(UIFont::systemFontOfSize(20));
    m_arrowLabel->setTextColor(UIColor::systemTealColor());
    m_arrowLabel->setTextAlignment(NSTextAlignment::Center);
    m_arrowLabel->setText("➵");
}

void MMArrowCell::setModel(std::shared_ptr<MMCellModel> model)
{
    m_model = std::move(model);
    // A null model empties the label, so a reused cell does not keep the previous row's name.
    m_leftLabel->setText(m_model ? m_model->name : std::string());
}

void MMArrowCell::layoutRow()
{
    // In a 320 by 44 content view the arrow sits at x 280, y 7 and the label runs from x 20 to 260
    // at y 12, which leaves a 20-point gap between them.
    const CGSize content = contentView()->bounds().size;
    m_arrowLabel->setFrame(CGRectMake(content.width - 40, (content.height - 30) * 0.5, 30, 30));
    m_leftLabel->setFrame(CGRectMake(20, (content.height - 20) * 0.5, content.width - 80, 20));
}
