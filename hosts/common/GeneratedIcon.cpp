#include "hosts/common/GeneratedIcon.h"

#include "platform/graphics/Drawing.h"
#include "platform/graphics/TextLayout.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace nv::hosts {

std::string_view firstCharacter(std::string_view text)
{
    if (text.empty())
        return text;
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return text.substr(0, std::min(length, text.size()));
}

std::shared_ptr<const UIImage> generatedIcon(UIColor color, std::string_view mark, CGFloat points, double scale)
{
    const int pixels = static_cast<int>(std::lround(points * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    // The rounding of the phone's icons: about 22% of the side.
    nv::draw::roundedRectPath(cr, CGRectMake(0, 0, points, points), points * 0.225);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    nv::typeset::drawText(cr, firstCharacter(mark), UIFont::boldSystemFontOfSize(points * 0.45),
                          CGRectMake(0, 0, points, points), NSTextAlignment::Center, 1);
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
