#pragma once
// A list row with a small icon before its title, on white.

#include "platform/ui/UIImageView.h"
#include "platform/ui/tables/UITableView.h"
#include "platform/ui/tables/UITableViewCell.h"

#include <memory>
#include <string>

class IconRowCell : public UITableViewCell {
    NV_OBJC_CLASS(IconRowCell, UITableViewCell)
public:
    static void registerMethods(objc::Class* cls);

    static constexpr CGFloat kIconSide = 26;
    static constexpr const char* kReuseIdentifier = "IconRowCell";

    // A free cell of the table's, or a new one.
    static std::shared_ptr<IconRowCell> dequeue(UITableView& table);

    IconRowCell();
    void showRow(const std::string& title, const std::string& letter, UIColor colour);

private:
    void layoutRow();
    std::shared_ptr<UIImageView> m_icon;
};
