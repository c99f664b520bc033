/*
 * Fills, lays out and draws one row of a preference list from its specifier.
 * refreshCellContentsWithSpecifier copies the specifier into the label, icon and switch and asks
 * for layout; the registered layoutSubviews then leads to layoutCell, which places whichever of
 * them are showing. The icon and switch views are made on first need and afterwards hidden rather
 * than removed, so one cell can serve rows of different kinds. The chevron is no view:
 * drawLayerContents strokes it for link rows.
 */
#include "platform/preferences/PSTableCell.h"

#include <cmath>

namespace {

constexpr CGFloat kIconLeft = 16;
constexpr CGFloat kIconGap = 15;
constexpr CGFloat kChevronRight = 20;
constexpr CGFloat kSwitchRight = 16;

PSTableCell* asCell(objc::Object* self)
{
    return static_cast<PSTableCell*>(self);
}

} // namespace

void PSTableCell::registerMethods(objc::Class* cls)
{
    // The superclass lays out first, so layoutCell measures the content view as that left it and
    // its own frames are the last ones set.
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(PSTableCell::objcClass(), self, sel::layoutSubviews);
        asCell(self)->layoutCell();
    });
}

// A null specifier gives an empty, unselectable row. Every property set for one kind of row is
// also reset for the others, so nothing of the previous row stays.
void PSTableCell::refreshCellContentsWithSpecifier(const std::shared_ptr<PSSpecifier>& specifier)
{
    m_specifier = specifier;
    textLabel()->setText(specifier ? specifier->name() : std::string());
    const bool button = specifier && specifier->cellType() == PSCellType::Button;
    textLabel()->setTextColor(button ? UIColor::systemBlueColor() : UIColor::blackColor());
    const auto& icon = specifier ? specifier->iconImage() : nullptr;
    if (icon && !m_icon) {
        m_icon = UIView::create<UIImageView>(CGRectMake(0, 0, kIconSide, kIconSide));
        contentView()->addSubview(m_icon);
    }
    if (m_icon) {
        m_icon->setImage(icon);
        m_icon->setHidden(!icon);
    }
    const bool switchRow = specifier && specifier->cellType() == PSCellType::Switch;
    if (switchRow && !m_switch) {
        m_switch = UIView::create<UISwitch>(CGRectMake(0, 0, UISwitch::kSize.width, UISwitch::kSize.height));
        contentView()->addSubview(m_switch);
    }
    if (m_switch) {
        m_switch->setHidden(!switchRow);
        // Only a boolean true under "default" turns the switch on; a missing entry or another type
        // leaves it off.
        const nv::plist::Value* initial = switchRow ? specifier->propertyForKey("default") : nullptr;
        m_switch->setOn(initial && initial->boolean() && *initial->boolean());
    }
    setSelectionStyle(switchRow || !specifier || specifier->cellType() == PSCellType::StaticText
                          ? UITableViewCellSelectionStyle::None
                          : UITableViewCellSelectionStyle::Default);
    setNeedsLayout();
}

void PSTableCell::layoutCell()
{
    const CGRect content = contentView()->bounds();
    CGFloat left = kLayoutMargin;
    if (m_icon && !m_icon->isHidden()) {
        m_icon->setFrame(CGRectMake(kIconLeft, std::round((content.size.height - kIconSide) / 2), kIconSide, kIconSide));
        left = kIconLeft + kIconSide + kIconGap;
    }
    // The space on the right is kept even when no chevron is drawn. In a 320-point content view
    // with an icon, the label starts at 16 + 29 + 15 = 60 and is 320 - 60 - 32 = 228 wide.
    CGFloat right = kChevronRight + 12;
    if (m_switch && !m_switch->isHidden()) {
        m_switch->setFrame(CGRectMake(content.size.width - kSwitchRight - UISwitch::kSize.width,
                                      std::round((content.size.height - UISwitch::kSize.height) / 2),
                                      UISwitch::kSize.width, UISwitch::kSize.height));
        right = kSwitchRight + UISwitch::kSize.width + 8;
    }
    textLabel()->setFrame(CGRectMake(left, 0, std::max(0.0, content.size.width - left - right), content.size.height));
    setSeparatorInsetLeft(left);
}

void PSTableCell::drawLayerContents(cairo_t* cr, const CGRect& bounds) const
{
    UITableViewCell::drawLayerContents(cr, bounds);
    const bool opensPage = m_specifier && m_specifier->cellType() == PSCellType::Link;
    if (!opensPage)
        return;
    // The chevron: two strokes meeting at a point on the right.
    const UIColor c = UIColor::systemGray3Color();
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // At a width of 320, x is 300: the arms start at 295 and meet at 301, 13 points apart in
    // height.
    const CGFloat x = bounds.size.width - kChevronRight;
    const CGFloat y = CGRectGetMidY(bounds);
    cairo_new_path(cr);
    cairo_move_to(cr, x - 5, y - 6.5);
    cairo_line_to(cr, x + 1, y);
    cairo_line_to(cr, x - 5, y + 6.5);
    cairo_stroke(cr);
}
