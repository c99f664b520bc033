#pragma once
// A label: text in the system font, drawn by the same text machinery that measures
// it. Text is centred vertically; it wraps at the label's width when numberOfLines
// is not 1 (0: as many lines as fit) and ends in an ellipsis when cut. With
// adjustsFontSizeToFitWidth the font shrinks (not below minimumScaleFactor of its
// size, when set) until the text fits.

#include "platform/graphics/Drawing.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIView.h"

#include <optional>
#include <string>

// A text shadow: offset in points, blur radius in points, colour.
struct NSShadow {
    CGSize shadowOffset{0, -3};
    CGFloat shadowBlurRadius = 0;
    std::optional<UIColor> shadowColor = UIColor::blackColor().colorWithAlphaComponent(1.0 / 3);
};

class UILabel : public UIView {
    NV_OBJC_CLASS(UILabel, UIView)
public:
    UILabel();

    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }
    const UIFont& font() const { return m_font; }
    void setFont(const UIFont& font) { m_font = font; }
    const UIColor& textColor() const { return m_textColor; }
    void setTextColor(std::optional<UIColor> color) { m_textColor = color.value_or(UIColor::blackColor()); }
    NSTextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(NSTextAlignment alignment) { m_alignment = alignment; }
    void setTextAlignment(long alignment) { m_alignment = static_cast<NSTextAlignment>(alignment); }
    long numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(long lines) { m_numberOfLines = lines < 0 ? 0 : lines; }
    bool adjustsFontSizeToFitWidth() const { return m_adjustsFontSize; }
    void setAdjustsFontSizeToFitWidth(bool adjusts) { m_adjustsFontSize = adjusts; }
    CGFloat minimumScaleFactor() const { return m_minimumScaleFactor; }
    void setMinimumScaleFactor(CGFloat factor) { m_minimumScaleFactor = factor; }

    // A hard shadow of the text (no blur), offset by shadowOffset, when a colour is set.
    const std::optional<UIColor>& shadowColor() const { return m_shadowColor; }
    void setShadowColor(std::optional<UIColor> color) { m_shadowColor = std::move(color); }
    CGSize shadowOffset() const { return m_shadowOffset; }
    void setShadowOffset(CGSize offset) { m_shadowOffset = offset; }
    // A shadow set on the text itself (as an attributed text's shadow), blur included.
    const std::optional<NSShadow>& textShadow() const { return m_textShadow; }
    void setTextShadow(std::optional<NSShadow> shadow) { m_textShadow = std::move(shadow); }

    // The font the text is drawn in: the label's font, shrunk to fit if asked.
    UIFont fittedFont() const;

    void drawLayerContents(cairo_t* cr, const CGRect& bounds) const override;

protected:
    CGSize sizeThatFitsBody(CGSize size) const override;

private:
    bool fits(const UIFont& font) const;

    std::string m_text;
    UIFont m_font = UIFont::systemFontOfSize(17);
    UIColor m_textColor = UIColor::blackColor();
    NSTextAlignment m_alignment = NSTextAlignment::Natural;
    long m_numberOfLines = 1;
    bool m_adjustsFontSize = false;
    CGFloat m_minimumScaleFactor = 0;
    std::optional<UIColor> m_shadowColor;
    CGSize m_shadowOffset{0, -1};
    std::optional<NSShadow> m_textShadow;
    mutable nv::draw::KeptShadow m_keptTextShadow;
};
