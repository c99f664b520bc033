#pragma once
// The view of one barrage message: a white label of the system font at 14 points,
// with a soft dark shadow, filling the item.

#include "platform/ui/UIView.h"

#include <memory>

class MMBarrageModel;
class UILabel;

class MMBarrageItem : public UIView {
    NV_OBJC_CLASS(MMBarrageItem, UIView)
public:
    static void registerMethods(objc::Class* cls);

    // Made on first use.
    const std::shared_ptr<UILabel>& messageLabel();

    const std::shared_ptr<MMBarrageModel>& barrageModel() const { return m_barrageModel; }
    // Shows the message's text.
    void setBarrageModel(std::shared_ptr<MMBarrageModel> model);

private:
    std::shared_ptr<UILabel> m_messageLabel;
    std::shared_ptr<MMBarrageModel> m_barrageModel;
};
