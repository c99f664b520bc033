#pragma once
// A row of the property panels: the field's name above its value, and an arrow. An
// absent value, and the text "(null)", show as "未设置".

#include "platform/ui/UILabel.h"
#include "platform/ui/tables/UITableViewCell.h"

#include <memory>
#include <optional>
#include <string>

class UIBoardSettingCell : public UITableViewCell {
    NV_OBJC_CLASS(UIBoardSettingCell, UITableViewCell)
public:
    static void registerMethods(objc::Class* cls);

    static constexpr const char* kUnsetText = "未设置";

    UIBoardSettingCell();

    const std::optional<std::string>& name() const { return m_name; }
    void setName(std::optional<std::string> name);
    const std::optional<std::string>& value() const { return m_value; }
    void setValue(std::optional<std::string> value);

    const std::shared_ptr<UILabel>& nameLabel() const { return m_nameLabel; }
    const std::shared_ptr<UILabel>& valueLabel() const { return m_valueLabel; }
    const std::shared_ptr<UILabel>& arrowLabel() const { return m_arrowLabel; }

private:
    void layoutRow();

    std::optional<std::string> m_name;
    std::optional<std::string> m_value;
    std::shared_ptr<UILabel> m_nameLabel;
    std::shared_ptr<UILabel> m_valueLabel;
    std::shared_ptr<UILabel> m_arrowLabel;
};
