#pragma once
// A list row that opens a page: its label at the left and an arrow at the right.

#include "panel/MMCellModel.h"
#include "platform/ui/tables/UITableViewCell.h"

#include <memory>

class MMArrowCell : public UITableViewCell {
    NV_OBJC_CLASS(MMArrowCell, UITableViewCell)
public:
    static void registerMethods(objc::Class* cls);
    static constexpr const char* kReuseIdentifier = "MMArrowCell_identifier";

    MMArrowCell();

    const std::shared_ptr<UILabel>& leftLabel() const { return m_leftLabel; }
    const std::shared_ptr<UILabel>& arrowLabel() const { return m_arrowLabel; }
    const std::shared_ptr<MMCellModel>& model() const { return m_model; }
    void setModel(std::shared_ptr<MMCellModel> model);

private:
    void layoutRow();
    std::shared_ptr<UILabel> m_leftLabel;
    std::shared_ptr<UILabel> m_arrowLabel;
    std::shared_ptr<MMCellModel> m_model;
};
