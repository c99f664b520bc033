#pragma once
// A list row shown as a button title across the row. The button takes no touches of
// its own, so a tap selects the row and the list decides what it does.

#include "panel/MMCellModel.h"
#include "platform/ui/tables/UITableViewCell.h"

#include <functional>
#include <memory>

namespace sel {
inline constinit objc::TypedSelector<void()> buttonAction{"buttonAction"};
}

class MMButtonCell : public UITableViewCell {
    NV_OBJC_CLASS(MMButtonCell, UITableViewCell)
public:
    static void registerMethods(objc::Class* cls);
    static constexpr const char* kReuseIdentifier = "MMButtonCell_identifier";

    MMButtonCell();

    const std::shared_ptr<UIButton>& button() const { return m_button; }
    const std::shared_ptr<MMCellModel>& model() const { return m_model; }
    void setModel(std::shared_ptr<MMCellModel> model);
    std::function<void()> buttonCellBlock;

private:
    std::shared_ptr<UIButton> m_button;
    std::shared_ptr<MMCellModel> m_model;
};
