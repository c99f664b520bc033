#pragma once
// Setting text in the platform's font: measuring (the width of one line, the height
// of text wrapped at a width) and drawing into a Cairo context. Measuring and
// drawing use the same layouts, so a label sized from a measurement shows exactly
// the text that was measured. All sizes are in points; a font size that is not a
// number or not positive sets nothing, one beyond 2048 points (infinity too) sets 2048.

#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIFont.h"

#include <cairo.h>

#include <string_view>

// Horizontal alignment of text, numbered as the platform numbers it.
enum class NSTextAlignment : long { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

namespace nv::typeset {

// Width of the text set without wrapping (the widest of its lines when it holds line breaks).
CGFloat lineWidth(std::string_view text, const UIFont& font);

// Height of one line of the font.
CGFloat lineHeight(const UIFont& font);

// Size of the text wrapped at maxWidth (no wrapping when maxWidth <= 0), keeping at
// most numberOfLines lines (0: every line).
CGSize textSize(std::string_view text, const UIFont& font, CGFloat maxWidth, long numberOfLines = 0);

// Height of the text wrapped at width.
CGFloat wrappedHeight(std::string_view text, const UIFont& font, CGFloat width);

// Draws the text with the context's current source as a label does: wrapped at the
// rectangle's width (one line, truncated, when numberOfLines is 1), at most
// numberOfLines lines (0: as many as fit the height; the last one shown ends in an
// ellipsis when text is left over), centred vertically in the rectangle. Only as much
// of the text as can show is set, however long it is.
void drawText(cairo_t* cr, std::string_view text, const UIFont& font, const CGRect& rect,
              NSTextAlignment alignment, long numberOfLines);

} // namespace nv::typeset
