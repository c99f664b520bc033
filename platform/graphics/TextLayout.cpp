#include "platform/graphics/TextLayout.h"

#include "platform/graphics/FontSetup.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <mutex>

namespace nv::typeset {
namespace {

struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

int toPango(CGFloat points)
{
    CGFloat units = points * PANGO_SCALE;
    return units >= INT_MAX ? INT_MAX : static_cast<int>(units);
}

CGFloat fromPango(int units)
{
    return static_cast<CGFloat>(units) / PANGO_SCALE;
}

PangoAlignment pangoAlignment(NSTextAlignment alignment)
{
    switch (alignment) {
    case NSTextAlignment::Center:
        return PANGO_ALIGN_CENTER;
    case NSTextAlignment::Right:
        return PANGO_ALIGN_RIGHT;
    default:
        return PANGO_ALIGN_LEFT;
    }
}

// The largest font size set: a size beyond any screen's height, and far below what
// makes the font engine fail.
constexpr CGFloat kLargestPointSize = 2048;

// A size the font engine can set: not a number or not positive is nothing, too large
// (infinity included) is the largest.
CGFloat settableSize(CGFloat pointSize)
{
    if (!(pointSize > 0))
        return 0;
    return std::min(pointSize, kLargestPointSize);
}

// The start of the text that can show in the rectangle. No glyph of the font is
// narrower than a fifth of its size and no line lower than its size, so the glyphs
// past (the lines that fit + 1) x (the glyphs a line holds + 1) never show: dropping
// them first keeps megabytes of text as quick to draw as a screenful, with the
// ellipsis still where the text is cut.
std::string_view shownPart(std::string_view text, CGFloat pointSize, const CGRect& rect, long numberOfLines)
{
    const double size = std::max(1.0, settableSize(pointSize));
    const double linesThatFit = std::min(1e7, std::floor(std::max(0.0, rect.size.height) / size) + 1);
    const double lines = numberOfLines > 0 ? std::min<double>(static_cast<double>(numberOfLines), linesThatFit) : linesThatFit;
    const double glyphsPerLine = std::min(1e7, std::floor(std::max(0.0, rect.size.width) / (size / 5)) + 1);
    // Every character and every line break takes its share of the lines left.
    double used = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        if ((byte & 0xC0) == 0x80)
            continue; // inside a character
        used += text[at] == '\n' ? 1 : 1 / glyphsPerLine;
        if (used > lines + 1)
            return text.substr(0, at);
    }
    return text;
}

// A layout of the text in the font; the caller holds the text lock.
LayoutPtr makeLayout(std::string_view text, const UIFont& font)
{
    LayoutPtr layout(pango_layout_new(fonts::context()));
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family_static(description, fonts::kFamily);
    pango_font_description_set_absolute_size(description, settableSize(font.pointSize) * PANGO_SCALE);
    pango_font_description_set_weight(description,
                                      font.weight == UIFont::Weight::Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout.get(), description);
    pango_font_description_free(description);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
}

// Wraps at maxWidth (none when <= 0) and keeps at most numberOfLines lines (0: all).
void limitLayout(PangoLayout* layout, CGFloat maxWidth, long numberOfLines)
{
    if (maxWidth > 0) {
        pango_layout_set_width(layout, toPango(maxWidth));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    if (numberOfLines > 0) {
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        pango_layout_set_height(layout, -static_cast<int>(std::min<long>(numberOfLines, INT_MAX)));
    }
}

CGSize logicalSize(PangoLayout* layout)
{
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {fromPango(logical.width), fromPango(logical.height)};
}

} // namespace

CGFloat lineWidth(std::string_view text, const UIFont& font)
{
    std::lock_guard guard(fonts::textLock());
    return logicalSize(makeLayout(text, font).get()).width;
}

CGFloat lineHeight(const UIFont& font)
{
    std::lock_guard guard(fonts::textLock());
    return logicalSize(makeLayout("", font).get()).height;
}

CGSize textSize(std::string_view text, const UIFont& font, CGFloat maxWidth, long numberOfLines)
{
    std::lock_guard guard(fonts::textLock());
    LayoutPtr layout = makeLayout(text, font);
    limitLayout(layout.get(), maxWidth, numberOfLines);
    CGSize size = logicalSize(layout.get());
    if (maxWidth > 0 && size.width > maxWidth)
        size.width = maxWidth;
    return size;
}

CGFloat wrappedHeight(std::string_view text, const UIFont& font, CGFloat width)
{
    return textSize(text, font, width).height;
}

void drawText(cairo_t* cr, std::string_view text, const UIFont& font, const CGRect& rect,
              NSTextAlignment alignment, long numberOfLines)
{
    if (text.empty() || rect.size.width <= 0)
        return;
    std::lock_guard guard(fonts::textLock());
    LayoutPtr layout = makeLayout(shownPart(text, font.pointSize, rect, numberOfLines), font);
    PangoLayout* l = layout.get();
    pango_layout_set_alignment(l, pangoAlignment(alignment));
    pango_layout_set_justify(l, alignment == NSTextAlignment::Justified);
    limitLayout(l, rect.size.width, numberOfLines);
    if (numberOfLines == 1)
        pango_layout_set_wrap(l, PANGO_WRAP_CHAR);
    // Lines that do not fit the height are dropped, the last one kept ending in an ellipsis.
    if (logicalSize(l).height > rect.size.height) {
        pango_layout_set_ellipsize(l, PANGO_ELLIPSIZE_END);
        pango_layout_set_height(l, toPango(rect.size.height));
    }
    CGSize size = logicalSize(l);
    cairo_save(cr);
    cairo_move_to(cr, rect.origin.x, rect.origin.y + (rect.size.height - size.height) / 2);
    pango_cairo_show_layout(cr, l);
    cairo_restore(cr);
}

} // namespace nv::typeset
