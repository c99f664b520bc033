#include "hosts/common/GeneratedIcon.h"

#include "platform/graphics/Drawing.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UIFont.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace nv::hosts {

std::string_view firstCharacter(std::string_view text)
{
    size_t length = text.empty() ? 0 : 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        ++length;
    return text.substr(0, length);
}

std::shared_ptr<const UIImage> generatedIcon(std::string_view letter, UIColor colour, CGFloat side, IconShape shape,
                                             double scale)
{
    const int pixels = static_cast<int>(std::ceil(side * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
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
    const CGFloat fontSize = side * (letter.size() > 4 ? 0.36 : 0.55);
    typeset::drawText(cr, letter, UIFont::boldSystemFontOfSize(fontSize), square, NSTextAlignment::Center, 1);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<std::uint8_t> bytes(data, data + static_cast<size_t>(stride) * pixels);
    cairo_surface_destroy(surface);
    auto image = UIImage::withPixels(pixels, pixels, stride, std::move(bytes), scale);
    return image ? *image : UIImage::empty();
}

} // namespace nv::hosts
