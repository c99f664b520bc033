#pragma once
// The row of a preference list: an optional 29-point icon on the left, the label,
// and on the right a chevron for a row that opens a page or a switch for a switch
// row. Button rows show their label in the tint colour.

#include "platform/preferences/PSSpecifier.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/controls/UISwitch.h"
#include "platform/ui/tables/UITableViewCell.h"

#include <memory>

class PSTableCell : public UITableViewCell {
    NV_OBJC_CLASS(PSTableCell, UITableViewCell)
public:
    static void registerMethods(objc::Class* cls);

    static constexpr CGFloat kIconSide = 29;
    static constexpr const char* kReuseIdentifier = "PSTableCell";

    void refreshCellContentsWithSpecifier(const std::shared_ptr<PSSpecifier>& specifier);
    const std::shared_ptr<PSSpecifier>& specifier() const { return m_specifier; }
    const std::shared_ptr<UIImageView>& iconImageView() const { return m_icon; }

    void drawLayerContents(cairo_t* cr, const CGRect& bounds) const override;

private:
    void layoutCell();
    std::shared_ptr<PSSpecifier> m_specifier;
    std::shared_ptr<UIImageView> m_icon;
    std::shared_ptr<UISwitch> m_switch;
};
