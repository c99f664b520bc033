/*
 * Draws a letter icon into an off-screen image context and returns the picture. firstCharacter()
 * cuts a name down to a letter that generatedIcon() can draw.
 */
#include "hosts/common/GeneratedIcon.h"

#include "platform/graphics/Drawing.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIGraphicsImageContext.h"

#include <cairo.h>

#include <cmath>

namespace nv::hosts {

std::string_view firstCharacter(std::string_view text)
{
    // Continuation bytes have the form 10xxxxxx. For "快捷" the first byte is taken, two
    // continuation bytes follow, and the next lead byte stops the loop at length 3. The result
    // points into the caller's text.
    size_t length = text.empty() ? 0 : 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return text.substr(0, length);
}

std::shared_ptr<const UIImage> generatedIcon(std::string_view letter, UIColor colour, CGFloat side, IconShape shape,
                                             double scale)
{
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(side, side), false, scale);
    cairo_t* cr = UIGraphicsGetCurrentContext();
    if (!cr) {
        // Begin is matched by an end on this path too.
        UIGraphicsEndImageContext();
        return UIImage::empty();
    }
    const CGRect square = CGRectMake(0, 0, side, side);
    if (shape == IconShape::Circle) {
        cairo_arc(cr, side / 2, side / 2, side / 2, 0, 2 * M_PI);
    } else {
        // The corner a phone's icons have: a little under a quarter of the side.
        draw::roundedRectPath(cr, square, side * 0.225);
    }
    cairo_set_source_rgba(cr, colour.red, colour.green, colour.blue, colour.alpha);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // One UTF-8 character has at most 4 bytes, so a longer text holds several. With side 60 the
    // size is 33, or 21.6 for the longer text.
    const CGFloat fontSize = side * (letter.size() > 4 ? 0.36 : 0.55);
    typeset::drawText(cr, letter, UIFont::boldSystemFontOfSize(fontSize), square, NSTextAlignment::Center, 1);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image ? image : UIImage::empty();
}

} // namespace nv::hosts
