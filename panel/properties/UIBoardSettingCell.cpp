/*
 * Draws one row of a property panel: a name above a value with an arrow at the right edge. The
 * constructor makes and styles the three labels, the init method hangs them in the content view,
 * and each layout pass places them again for the current width. The setters keep the full text in
 * the cell's fields and pass the labels only what is to be shown, so a reader of the value still
 * gets all of it.
 */
#include "panel/PanelColors.h"
#include "panel/properties/UIBoardSettingCell.h"

#include "platform/graphics/UIFont.h"

namespace {

// A value label shows one line: a picture's Base64 text can run to megabytes, of
// which only the beginning fits, so only the beginning is laid out.
constexpr size_t kShownBytes = 160;

std::string beginningOf(const std::string& text)
{
    if (text.size() <= kShownBytes)
        return text;
    size_t end = kShownBytes;
    // UTF-8 continuation bytes have the form 10xxxxxx, so the cut moves back to the start of a
    // character. With 54 three-byte characters (162 bytes), byte 160 lies inside the last one; the
    // cut moves to 159 and 53 whole characters remain.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end; // not inside a character
    return text.substr(0, end);
}

} // namespace

void UIBoardSettingCell::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithStyle_reuseIdentifier,
                   [](objc::Object* self, SEL, long style, std::optional<std::string> identifier) {
                       id result = objc::sendSuper(UIBoardSettingCell::objcClass(), self,
                                                   sel::initWithStyle_reuseIdentifier, style, std::move(identifier));
                       auto* cell = static_cast<UIBoardSettingCell*>(self);
                       const UIColor background = nivora::panel::rgb(242, 242, 242);
                       cell->setBackgroundColor(background);
                       cell->contentView()->setBackgroundColor(background);
                       cell->contentView()->addSubview(cell->m_nameLabel);
                       cell->contentView()->addSubview(cell->m_valueLabel);
                       cell->contentView()->addSubview(cell->m_arrowLabel);
                       return result;
                   });
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(UIBoardSettingCell::objcClass(), self, sel::layoutSubviews);
        static_cast<UIBoardSettingCell*>(self)->layoutRow();
    });
}

UIBoardSettingCell::UIBoardSettingCell()
    : m_nameLabel(UIView::create<UILabel>()), m_valueLabel(UIView::create<UILabel>()), m_arrowLabel(UIView::create<UILabel>())
{
    m_nameLabel->setFont(UIFont::systemFontOfSize(14));
    m_nameLabel->setTextColor(nivora::panel::rgb(51, 51, 51));
    m_valueLabel->setFont(UIFont::systemFontOfSize(14));
    m_valueLabel->setTextColor(nivora::panel::rgb(153, 153, 153));
    m_arrowLabel->setFont(UIFont::systemFontOfSize(20));
    m_arrowLabel->setAdjustsFontSizeToFitWidth(true);
    m_arrowLabel->setTextColor(nivora::panel::rgb(153, 153, 153));
    m_arrowLabel->setTextAlignment(NSTextAlignment::Center);
    m_arrowLabel->setText("➵");
}

void UIBoardSettingCell::setName(std::optional<std::string> name)
{
    m_name = std::move(name);
    m_nameLabel->setText(m_name.value_or(""));
}

void UIBoardSettingCell::setValue(std::optional<std::string> value)
{
    m_value = std::move(value);
    // Only the label is replaced by the unset text; m_value keeps what was given. An empty string
    // counts as set and shows as a blank line.
    const bool unset = !m_value || *m_value == "(null)";
    m_valueLabel->setText(unset ? std::string(kUnsetText) : beginningOf(*m_value));
}

void UIBoardSettingCell::layoutRow()
{
    // At a width of 320 both texts run from 10 to 290, where the arrow's 20 points begin, so they
    // never overlap it.
    const CGSize content = contentView()->bounds().size;
    m_nameLabel->setFrame(CGRectMake(10, 5, content.width - 40, 20));
    m_valueLabel->setFrame(CGRectMake(10, 30, content.width - 40, 20));
    m_arrowLabel->setFrame(CGRectMake(content.width - 30, (content.height - 20) / 2, 20, 20));
}
