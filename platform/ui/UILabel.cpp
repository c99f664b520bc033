#include "platform/ui/UILabel.h"

#include "platform/graphics/Drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

UILabel::UILabel()
{
    setUserInteractionEnabled(false);
}

bool UILabel::fits(const UIFont& font) const
{
    CGSize box = bounds().size;
    if (m_numberOfLines == 1)
        return nv::typeset::lineWidth(m_text, font) <= box.width;
    return nv::typeset::textSize(m_text, font, box.width, m_numberOfLines).height <= box.height;
}

UIFont UILabel::fittedFont() const
{
    if (!m_adjustsFontSize || m_text.empty() || fits(m_font))
        return m_font;
    // Without a minimum scale factor the text shrinks as far as it must, to a point.
    CGFloat smallest = m_minimumScaleFactor > 0 ? m_font.pointSize * m_minimumScaleFactor : 1;
    if (m_numberOfLines == 1) {
        // One line scales linearly with the font size.
        CGFloat width = nv::typeset::lineWidth(m_text, m_font);
        CGFloat size = std::floor(m_font.pointSize * bounds().size.width / width * 100) / 100;
        return m_font.fontWithSize(std::max(smallest, size));
    }
    // The largest size in half points below the font's that fits, at least the
    // smallest. A smaller font never needs more room, so the sizes are searched by
    // halving: each try lays out the whole text, which may be long.
    const long steps = std::max(0L, static_cast<long>(std::floor((m_font.pointSize - smallest) / 0.5)));
    long fitting = steps, tooLarge = 0; // sizes are m_font.pointSize - 0.5 * step
    while (fitting - tooLarge > 1) {
        const long middle = tooLarge + (fitting - tooLarge) / 2;
        if (fits(m_font.fontWithSize(m_font.pointSize - 0.5 * middle)))
            fitting = middle;
        else
            tooLarge = middle;
    }
    return m_font.fontWithSize(std::max(smallest, m_font.pointSize - 0.5 * fitting));
}

CGSize UILabel::sizeThatFitsBody(CGSize size) const
{
    if (m_text.empty())
        return {0, 0};
    CGFloat width = m_numberOfLines == 1 ? 0 : size.width;
    CGSize fitted = nv::typeset::textSize(m_text, m_font, width, m_numberOfLines);
    return {std::ceil(fitted.width), std::ceil(fitted.height)};
}

void UILabel::drawLayerContents(cairo_t* cr, const CGRect& bounds) const
{
    if (m_text.empty())
        return;
    UIFont font = fittedFont();
    auto drawAt = [&](cairo_t* target, CGSize offset) {
        nv::typeset::drawText(target, m_text, font, CGRectOffset(bounds, offset.width, offset.height), m_alignment,
                              m_numberOfLines);
    };
    if (m_textShadow && m_textShadow->shadowColor) {
        // Icon names over a playing video are drawn at the display's rate: their
        // blurred shadows are kept for as long as their text and place stay.
        char layout[256];
        std::snprintf(layout, sizeof layout, "|%.17g|%d|%d|%ld|%.17g|%.17g|%.17g|%.17g", font.pointSize,
                      static_cast<int>(font.weight), static_cast<int>(m_alignment), m_numberOfLines, bounds.origin.x,
                      bounds.origin.y, bounds.size.width, bounds.size.height);
        const UIColor& c = *m_textShadow->shadowColor;
        m_keptTextShadow.draw(cr, bounds, c.red, c.green, c.blue, c.alpha, m_textShadow->shadowOffset,
                              m_textShadow->shadowBlurRadius, m_text + layout, [&](cairo_t* target) { drawAt(target, {0, 0}); });
    }
    if (m_shadowColor) {
        cairo_set_source_rgba(cr, m_shadowColor->red, m_shadowColor->green, m_shadowColor->blue, m_shadowColor->alpha);
        drawAt(cr, m_shadowOffset);
    }
    cairo_set_source_rgba(cr, m_textColor.red, m_textColor.green, m_textColor.blue, m_textColor.alpha);
    drawAt(cr, {0, 0});
}
