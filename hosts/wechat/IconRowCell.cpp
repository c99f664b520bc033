/*
 * Shows a generated icon and a title in a reusable list row. Pages call dequeue for a cell and
 * then showRow to fill it; the layout pass that follows runs layoutRow, which places the icon and
 * the base class's own text label.
 */
#include "hosts/wechat/IconRowCell.h"

#include "hosts/common/GeneratedIcon.h"

namespace {

constexpr CGFloat kMargin = 16;
// 16 + 26 + 16 = 58, where both the title and the separator begin.
constexpr CGFloat kTextLeft = kMargin + IconRowCell::kIconSide + 16;

} // namespace

void IconRowCell::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) {
        id result = objc::sendSuper(IconRowCell::objcClass(), self, sel::initWithFrame, frame);
        auto* cell = static_cast<IconRowCell*>(self);
        cell->contentView()->addSubview(cell->m_icon);
        return result;
    });
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        // The base class goes first so that layoutRow has the last word on the title's frame.
        objc::sendSuper(IconRowCell::objcClass(), self, sel::layoutSubviews);
        static_cast<IconRowCell*>(self)->layoutRow();
    });
}

std::shared_ptr<IconRowCell> IconRowCell::dequeue(UITableView& table)
{
    // The cast gives null both when the table has no free cell and when the free cell is of
    // another class; either way a new one is made below.
    if (auto cell = std::dynamic_pointer_cast<IconRowCell>(table.dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return cell;
    return UITableViewCell::create<IconRowCell>(UITableViewCellStyle::Default, kReuseIdentifier);
}

IconRowCell::IconRowCell() : m_icon(UIView::create<UIImageView>())
{
    setBackgroundColor(UIColor::whiteColor());
    m_icon->setBackgroundColor(UIColor::whiteColor());
    setSeparatorInsetLeft(kTextLeft);
}

void IconRowCell::showRow(const std::string& title, const std::string& letter, UIColor colour)
{
    textLabel()->setText(title);
    textLabel()->setBackgroundColor(UIColor::whiteColor());
    m_icon->setImage(nv::hosts::generatedIcon(letter, colour, kIconSide));
    setNeedsLayout();
}

void IconRowCell::layoutRow()
{
    const CGRect content = contentView()->bounds();
    m_icon->setFrame(CGRectMake(kMargin, (content.size.height - kIconSide) / 2, kIconSide, kIconSide));
    // The title spans the full row height. At a content width of 390 it is 390 - 58 - 16 = 316
    // wide, and never below zero.
    textLabel()->setFrame(CGRectMake(kTextLeft, 0, std::max(0.0, content.size.width - kTextLeft - kMargin),
                                     content.size.height));
}
