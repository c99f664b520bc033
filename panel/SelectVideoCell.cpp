/*
 * Shows one picker entry with two views that both fill the cell, an image and a label, of which
 * setDic leaves one visible. The constructor creates and styles them, the initWithFrame override
 * puts them into the content view, and each layout pass stretches them to its bounds.
 */
#include "panel/PanelColors.h"
#include "panel/SelectVideoCell.h"

#include "platform/graphics/UIFont.h"

void SelectVideoCell::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) {
        // The superclass initialiser runs first, so the content view is ready to take the
        // subviews.
        id result = objc::sendSuper(SelectVideoCell::objcClass(), self, sel::initWithFrame, frame);
        auto* cell = static_cast<SelectVideoCell*>(self);
        cell->contentView()->addSubview(cell->m_imgV);
        cell->contentView()->addSubview(cell->m_nameLabel);
        return result;
    });
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(SelectVideoCell::objcClass(), self, sel::layoutSubviews);
        auto* cell = static_cast<SelectVideoCell*>(self);
        cell->m_imgV->setFrame(cell->contentView()->bounds());
        cell->m_nameLabel->setFrame(cell->contentView()->bounds());
    });
}

SelectVideoCell::SelectVideoCell() : m_imgV(UIView::create<UIImageView>()), m_nameLabel(UIView::create<UILabel>())
{
    // The rounded corners cut off the image and label only because clipping is switched on next.
    layer()->setCornerRadius(10);
    setClipsToBounds(true);
    m_imgV->setContentMode(UIViewContentMode::ScaleAspectFill);
    m_imgV->setClipsToBounds(true);
    // The teal shows through while a video has no thumbnail image.
    m_imgV->setBackgroundColor(UIColor::systemTealColor());
    m_nameLabel->setTextAlignment(NSTextAlignment::Center);
    m_nameLabel->setNumberOfLines(0);
    m_nameLabel->setFont(UIFont::systemFontOfSize(24));
    m_nameLabel->setAdjustsFontSizeToFitWidth(true);
    m_nameLabel->setTextColor(UIColor::blackColor());
    m_nameLabel->setBackgroundColor(nivora::panel::rgb(220, 220, 220));
}

// Cells are reused, so every property is set for both kinds: a cell that last showed a file name
// loses its text when it turns into a thumbnail, and the other way round.
void SelectVideoCell::setDic(const SelectVideoEntry& entry)
{
    const bool custom = entry.type == SelectVideoEntry::Kind::custom;
    m_imgV->setHidden(custom);
    m_nameLabel->setHidden(!custom);
    m_nameLabel->setText(custom ? entry.fileName : std::string());
    m_imgV->setImage(custom || !entry.thumbnail ? nullptr : entry.thumbnail->image());
}
