#include "platform/graphics/Drawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nv::draw {

void roundedRectPath(cairo_t* cr, const CGRect& r, CGFloat radius)
{
    CGRect rect = CGRectStandardize(r);
    CGFloat x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    radius = std::min(radius, std::min(w, h) / 2);
    if (radius <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - radius, y + radius, radius, -M_PI / 2, 0);
    cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, M_PI / 2);
    cairo_arc(cr, x + radius, y + h - radius, radius, M_PI / 2, M_PI);
    cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void fillInsideBorder(cairo_t* cr, const CGRect& rect, CGFloat radius, CGFloat width)
{
    if (width <= 0)
        return;
    cairo_save(cr);
    cairo_new_path(cr);
    roundedRectPath(cr, rect, radius);
    CGRect inner = CGRectInset(rect, width, width);
    if (!CGRectIsEmpty(inner))
        roundedRectPath(cr, inner, std::max<CGFloat>(0, radius - width));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

// Box widths of three passes approximating a Gaussian of deviation sigma.
std::vector<int> boxWidths(double sigma)
{
    const int passes = 3;
    double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    int upper = lower + 2;
    double m = (12 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) / (-4.0 * lower - 4);
    int lowerCount = static_cast<int>(std::lround(m));
    std::vector<int> widths;
    for (int i = 0; i < passes; ++i)
        widths.push_back(i < lowerCount ? lower : upper);
    return widths;
}

// One box pass over a line of count contiguous pixels, from src into dst (pixels
// dstStep apart); pixels beyond the ends count as transparent.
void boxLine(const uint32_t* src, uint32_t* dst, std::ptrdiff_t dstStep, int count, int radius)
{
    uint32_t sum[4] = {0, 0, 0, 0};
    const uint32_t width = 2 * radius + 1;
    auto add = [&](uint32_t p, int sign) {
        for (int c = 0; c < 4; ++c)
            sum[c] += sign * ((p >> (8 * c)) & 0xff);
    };
    for (int i = 0; i < std::min(radius, count); ++i)
        add(src[i], 1);
    for (int i = 0; i < count; ++i) {
        if (i + radius < count)
            add(src[i + radius], 1);
        if (i - radius - 1 >= 0)
            add(src[i - radius - 1], -1);
        uint32_t p = 0;
        for (int c = 0; c < 4; ++c)
            p |= ((sum[c] + width / 2) / width) << (8 * c);
        dst[i * dstStep] = p;
    }
}

} // namespace

void blurImageSurface(cairo_surface_t* surface, double sigma)
{
    if (sigma < 0.5 || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return;
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    std::ptrdiff_t stridePixels = cairo_image_surface_get_stride(surface) / 4;
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    std::vector<uint32_t> line(static_cast<size_t>(std::max(width, height)));
    for (int box : boxWidths(sigma)) {
        int radius = (box - 1) / 2;
        if (radius <= 0)
            continue;
        for (int y = 0; y < height; ++y) {
            uint32_t* rowStart = data + y * stridePixels;
            std::copy(rowStart, rowStart + width, line.begin());
            boxLine(line.data(), rowStart, 1, width, radius);
        }
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y)
                line[y] = data[y * stridePixels + x];
            boxLine(line.data(), data + x, stridePixels, height, radius);
        }
    }
    cairo_surface_mark_dirty(surface);
}

} // namespace nv::draw
