/*
 * Fills a table row with one system button whose title and colour come from the model. The button
 * is made in the constructor, then attached and given its target in the initialiser, and it is
 * stretched over the content view at each layout. Its action is forwarded to buttonCellBlock when
 * one is set.
 */
#include "panel/MMButtonCell.h"

#include "platform/graphics/UIFont.h"

void MMButtonCell::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithStyle_reuseIdentifier,
                   [](objc::Object* self, SEL, long style, std::optional<std::string> identifier) {
                       id result = objc::sendSuper(MMButtonCell::objcClass(), self, sel::initWithStyle_reuseIdentifier,
                                                   style, std::move(identifier));
                       auto* cell = static_cast<MMButtonCell*>(self);
                       cell->contentView()->addSubview(cell->m_button);
                       // The target is registered here and not in the constructor because
                       // shared_from_this needs an object already owned by a shared_ptr.
                       cell->m_button->addTarget(cell->shared_from_this(), sel::buttonAction.sel(), UIControlEventTouchUpInside);
                       return result;
                   });
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(MMButtonCell::objcClass(), self, sel::layoutSubviews);
        // The superclass lays out first, so the bounds read here are those of the current pass.
        auto* cell = static_cast<MMButtonCell*>(self);
        cell->m_button->setFrame(cell->contentView()->bounds());
    });
    cls->addMethod(sel::buttonAction, [](objc::Object* self, SEL) {
        auto* cell = static_cast<MMButtonCell*>(self);
        if (cell->buttonCellBlock)
            cell->buttonCellBlock();
    });
}

MMButtonCell::MMButtonCell() : m_button(UIButton::buttonWithType(UIButtonType::System))
{
    m_button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    m_button->setTitleColor(UIColor::systemBlueColor(), UIControlStateNormal);
    m_button->setUserInteractionEnabled(false);
}

void MMButtonCell::setModel(std::shared_ptr<MMCellModel> model)
{
    m_model = std::move(model);
    // A null model is stored, but the title and colour stay as they were.
    if (!m_model)
        return;
    m_button->setTitle(m_model->name, UIControlStateNormal);
    // Replaces the default blue set in the constructor; a model whose textColor was left alone
    // gives the same blue.
    m_button->setTitleColor(m_model->textColor, UIControlStateNormal);
}
