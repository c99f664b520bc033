#pragma once
// A list row with a label at the left and a switch at the right. Changing the switch
// hands its new state to switchCellBlock; a tap elsewhere on the row toggles nothing.

#include "panel/MMCellModel.h"
#include "platform/ui/controls/UISwitch.h"
#include "platform/ui/tables/UITableViewCell.h"

#include <functional>
#include <memory>

namespace sel {
inline constinit objc::TypedSelector<void(id)> switchValueChanged{"switchValueChanged:"};
}

class MMSwitchCell : public UITableViewCell {
    NV_OBJC_CLASS(MMSwitchCell, UITableViewCell)
public:
    static void registerMethods(objc::Class* cls);
    static constexpr const char* kReuseIdentifier = "MMSwitchCell_identifier";

    MMSwitchCell();

    const std::shared_ptr<UILabel>& leftLabel() const { return m_leftLabel; }
    const std::shared_ptr<UISwitch>& mmSwitch() const { return m_switch; }
    const std::shared_ptr<MMCellModel>& model() const { return m_model; }
    // Shows the row's name and switch state (without animation).
    void setModel(std::shared_ptr<MMCellModel> model);
    std::function<void(bool)> switchCellBlock;

private:
    void layoutRow();
    std::shared_ptr<UILabel> m_leftLabel;
    std::shared_ptr<UISwitch> m_switch;
    std::shared_ptr<MMCellModel> m_model;
};
