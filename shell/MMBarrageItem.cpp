/*
 * Shows one message's text in a label that messageLabel builds on first use, whether
 * setBarrageModel or a layout pass asks first, and that each layout pass stretches to the item's
 * bounds.
 */
#include "shell/MMBarrageItem.h"

#include "shell/MMBarrageModel.h"

#include "platform/ui/UILabel.h"

void MMBarrageItem::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(MMBarrageItem::objcClass(), self, sel::layoutSubviews);
        auto* item = static_cast<MMBarrageItem*>(self);
        item->messageLabel()->setFrame(item->bounds());
    });
}

const std::shared_ptr<UILabel>& MMBarrageItem::messageLabel()
{
    if (!m_messageLabel) {
        m_messageLabel = UIView::create<UILabel>(bounds());
        m_messageLabel->setTextColor(UIColor::whiteColor());
        // MMBarrage::fitWidth measures at this same size; a larger font here would no longer fit
        // the item's width.
        m_messageLabel->setFont(UIFont::systemFontOfSize(14));
        addSubview(m_messageLabel);
    }
    return m_messageLabel;
}

void MMBarrageItem::setBarrageModel(std::shared_ptr<MMBarrageModel> model)
{
    m_barrageModel = std::move(model);
    NSShadow shadow;
    shadow.shadowBlurRadius = 6;
    shadow.shadowOffset = CGSizeMake(0, 0);
    shadow.shadowColor = UIColor::colorWithRed(0.2, 0.2, 0.2, 0.5);
    // A null model clears the text.
    messageLabel()->setText(m_barrageModel ? m_barrageModel->message : std::string());
    messageLabel()->setTextShadow(shadow);
}
