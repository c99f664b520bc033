#include "platform/graphics/TextLayout.h"

#include "platform/graphics/FontSetup.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <climits>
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

// A layout of the text in the font; the caller holds the text lock.
LayoutPtr makeLayout(std::string_view text, const UIFont& font)
{
    LayoutPtr layout(pango_layout_new(fonts::context()));
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family_static(description, fonts::kFamily);
    pango_font_description_set_absolute_size(description, font.pointSize > 0 ? font.pointSize * PANGO_SCALE : 0);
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
    LayoutPtr layout = makeLayout(text, font);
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
