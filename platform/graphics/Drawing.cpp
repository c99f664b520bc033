/*
 * Draws rounded shapes, inner borders, shadows and blurred backdrops with Cairo. A shadow takes
 * three steps: placeShadow finds the device pixels it needs, blurredMask paints the shape there
 * and blurs it, and paintMask pours the colour through the result. drawShadow drops the mask after
 * one use, while KeptShadow holds it for the next draw. blurBackdrop blurs a reduced copy of the
 * group target and paints it back. Shadows and backdrops share blurImageSurface, which works
 * directly on the pixels.
 */
#include "platform/graphics/Drawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nv::draw {

void roundedRectPath(cairo_t* cr, const CGRect& r, CGFloat radius)
{
    // A negative side would turn the clamped radius negative and lose the round corners.
    CGRect rect = CGRectStandardize(r);
    CGFloat x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    radius = std::min(radius, std::min(w, h) / 2);
    if (radius <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // Without this, Cairo would join the first arc by a line to the point where an earlier outline
    // ended. The straight sides come from the same joining between the four arcs.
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
    // cairo_save does not cover the path, so a path the caller had begun is discarded here.
    cairo_new_path(cr);
    roundedRectPath(cr, rect, radius);
    // Shrinking the radius along with the rectangle keeps the border equally thick round the
    // corners: radius 10 and width 3 give an inner radius of 7. When the border is too wide to
    // leave a middle, the inset is empty and the whole shape is filled.
    CGRect inner = CGRectInset(rect, width, width);
    if (!CGRectIsEmpty(inner))
        roundedRectPath(cr, inner, std::max<CGFloat>(0, radius - width));
    // Both outlines run the same way round, so the default winding rule would fill the middle too.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {

// Box widths of three passes approximating a Gaussian of deviation sigma.
std::vector<int> boxWidths(double sigma)
{
    const int passes = 3;
    // A box of width w has variance (w * w - 1) / 12, so three boxes of this width would add up to
    // sigma squared. Real widths must be odd to have a centre pixel, hence the mix of the two odd
    // numbers around it.
    double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    int upper = lower + 2;
    // The number of passes that take the lower width. For sigma 2 the ideal is sqrt(17), about
    // 4.12, so lower is 3 and upper 5; m = (48 - 27 - 36 - 9) / -16 = 1.5 rounds to 2, giving
    // widths 3, 3 and 5.
    double m = (12 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) / (-4.0 * lower - 4);
    int lowerCount = static_cast<int>(std::lround(m));
    std::vector<int> widths;
    for (int i = 0; i < passes; ++i)
        widths.push_back(i < lowerCount ? lower : upper);
    return widths;
}

// One box pass over a line of count contiguous pixels, from src into dst (pixels
// dstStep apart).
void boxLine(const uint32_t* src, uint32_t* dst, std::ptrdiff_t dstStep, int count, int radius, BlurEdges edges)
{
    uint32_t sum[4] = {0, 0, 0, 0};
    const uint32_t width = 2 * radius + 1;
    bool extend = edges == BlurEdges::Extended;
    auto pixel = [&](int i) -> uint32_t {
        if (i >= 0 && i < count)
            return src[i];
        return extend ? src[i < 0 ? 0 : count - 1] : 0;
    };
    // A sign of -1 becomes a huge unsigned number, and the wrap-around still yields the right sum
    // because the true total is not negative.
    auto add = [&](uint32_t p, int sign) {
        for (int c = 0; c < 4; ++c)
            sum[c] += sign * ((p >> (8 * c)) & 0xff);
    };
    // Fills the sums with the window of the position before the first pixel. Each step below then
    // adds one pixel on the right and drops one on the left, so the cost per pixel does not grow
    // with the radius.
    for (int i = -radius - 1; i < radius; ++i)
        add(pixel(i), 1);
    for (int i = 0; i < count; ++i) {
        add(pixel(i + radius), 1);
        add(pixel(i - radius - 1), -1);
        uint32_t p = 0;
        for (int c = 0; c < 4; ++c)
            p |= ((sum[c] + width / 2) / width) << (8 * c);
        dst[i * dstStep] = p;
    }
}

} // namespace

void blurImageSurface(cairo_surface_t* surface, double sigma, BlurEdges edges)
{
    // The pixels are handled below as 32-bit words of four channels, so a surface of another
    // format is left as it is.
    if (sigma < 0.5 || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return;
    // Pending drawing must reach the memory before it is read directly; marking the surface dirty
    // at the end tells Cairo that the pixels changed.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    std::ptrdiff_t stridePixels = cairo_image_surface_get_stride(surface) / 4;
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
    // boxLine still needs source pixels behind the one it writes, so each row or column is copied
    // out first. The longer side is room enough for both.
    std::vector<uint32_t> line(static_cast<size_t>(std::max(width, height)));
    for (int box : boxWidths(sigma)) {
        int radius = (box - 1) / 2;
        if (radius <= 0)
            continue;
        for (int y = 0; y < height; ++y) {
            uint32_t* rowStart = data + y * stridePixels;
            std::copy(rowStart, rowStart + width, line.begin());
            boxLine(line.data(), rowStart, 1, width, radius, edges);
        }
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y)
                line[y] = data[y * stridePixels + x];
            boxLine(line.data(), data + x, stridePixels, height, radius, edges);
        }
    }
    cairo_surface_mark_dirty(surface);
}

} // namespace nv::draw

namespace nv::draw {
namespace {

struct DeviceBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// The device pixels covering a user-space rectangle, limited to the current clip
// when asked.
DeviceBox deviceBox(cairo_t* cr, const CGRect& rect, bool clipped = true)
{
    double x1 = rect.origin.x, y1 = rect.origin.y, x2 = x1 + rect.size.width, y2 = y1 + rect.size.height;
    if (clipped) {
        double cx1, cy1, cx2, cy2;
        cairo_clip_extents(cr, &cx1, &cy1, &cx2, &cy2);
        x1 = std::max(x1, cx1);
        y1 = std::max(y1, cy1);
        x2 = std::min(x2, cx2);
        y2 = std::min(y2, cy2);
    }
    if (x2 <= x1 || y2 <= y1)
        return {};
    // All four corners are mapped because under a turn any of them can be the outermost.
    double xs[4] = {x1, x2, x1, x2}, ys[4] = {y1, y1, y2, y2};
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (int i = 0; i < 4; ++i) {
        double x = xs[i], y = ys[i];
        cairo_user_to_device(cr, &x, &y);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    DeviceBox box;
    // Rounds outwards to whole pixels: 10.3 to 20.2 becomes x = 10 and width = 21 - 10 = 11.
    box.x = static_cast<int>(std::floor(minX));
    box.y = static_cast<int>(std::floor(minY));
    box.width = static_cast<int>(std::ceil(maxX)) - box.x;
    box.height = static_cast<int>(std::ceil(maxY)) - box.y;
    return box;
}

// The root of the determinant is the geometric mean of the two scales: 2 and 8 give 4. Taking the
// absolute value keeps it usable for a mirrored matrix.
double deviceScale(cairo_t* cr)
{
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    return std::sqrt(std::abs(m.xx * m.yy - m.xy * m.yx));
}

// Where a shadow's mask lies on the device and where the shape lies in it.
struct ShadowPlace {
    DeviceBox box;
    cairo_matrix_t shapeMatrix;
    double deviceSigma;
};

ShadowPlace placeShadow(cairo_t* cr, const CGRect& extent, CGSize offset, CGFloat blurRadius, bool clipped)
{
    // The shadow of a Gaussian blur "radius" r has a standard deviation of r / 2.
    double sigma = std::max<CGFloat>(0, blurRadius) / 2;
    // Three deviations hold nearly all of a Gaussian. A blur radius of 8 gives sigma 4 and a
    // margin of 13, by which the negative inset grows each side.
    double margin = 3 * sigma + 1;
    CGRect shadowArea = CGRectOffset(CGRectInset(extent, -margin, -margin), offset.width, offset.height);
    ShadowPlace place{deviceBox(cr, shadowArea, clipped), {}, sigma * deviceScale(cr)};
    cairo_get_matrix(cr, &place.shapeMatrix);
    // The shape drawn moved by the offset, in the mask's pixels.
    double dx = offset.width, dy = offset.height;
    // The distance form leaves out the translation, which shapeMatrix already holds. Taking off
    // the box's corner then makes it the mask's pixel 0, 0: a translation of 50, an offset of 5
    // and a box at 42 give 13.
    cairo_user_to_device_distance(cr, &dx, &dy);
    place.shapeMatrix.x0 += dx - place.box.x;
    place.shapeMatrix.y0 += dy - place.box.y;
    return place;
}

// The caller owns the returned surface. Only its alpha counts later, so colours that drawShape
// sets do not show in the shadow.
cairo_surface_t* blurredMask(const ShadowPlace& place, const std::function<void(cairo_t*)>& drawShape)
{
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, place.box.width, place.box.height);
    cairo_t* mc = cairo_create(mask);
    cairo_set_matrix(mc, &place.shapeMatrix);
    cairo_set_source_rgb(mc, 0, 0, 0);
    drawShape(mc);
    cairo_destroy(mc);
    blurImageSurface(mask, place.deviceSigma);
    return mask;
}

void paintMask(cairo_t* cr, cairo_surface_t* mask, const DeviceBox& box, double red, double green, double blue, double alpha)
{
    cairo_save(cr);
    // The box is in device pixels already, so the user matrix must not act on it again.
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, red, green, blue, alpha);
    cairo_mask_surface(cr, mask, box.x, box.y);
    cairo_restore(cr);
}

} // namespace

void drawShadow(cairo_t* cr, const CGRect& extent, double red, double green, double blue, double alpha,
                CGSize offset, CGFloat blurRadius, const std::function<void(cairo_t*)>& drawShape)
{
    if (alpha <= 0)
        return;
    const ShadowPlace place = placeShadow(cr, extent, offset, blurRadius, true);
    if (place.box.empty())
        return;
    cairo_surface_t* mask = blurredMask(place, drawShape);
    paintMask(cr, mask, place.box, red, green, blue, alpha);
    cairo_surface_destroy(mask);
}

void KeptShadow::draw(cairo_t* cr, const CGRect& extent, double red, double green, double blue, double alpha,
                      CGSize offset, CGFloat blurRadius, std::string_view shape,
                      const std::function<void(cairo_t*)>& drawShape)
{
    if (alpha <= 0)
        return;
    // The whole shadow, not only the part inside the clip, so that the mask serves
    // wherever the shadow is drawn again.
    const ShadowPlace place = placeShadow(cr, extent, offset, blurRadius, false);
    if (place.box.empty())
        return;
    const cairo_matrix_t& m = place.shapeMatrix;
    const cairo_matrix_t& kept = m_shapeMatrix;
    // Colour and alpha are not compared, as they come in only when painting. Nor is the box's
    // position: a move by whole pixels shifts box and matrix alike and leaves x0 and y0 as they
    // were. The comparison is exact, and a tiny rounding difference merely costs a new mask.
    const bool same = m_mask && m_shape == shape && m_deviceSigma == place.deviceSigma
        && cairo_image_surface_get_width(m_mask.get()) == place.box.width
        && cairo_image_surface_get_height(m_mask.get()) == place.box.height && m.xx == kept.xx && m.yx == kept.yx
        && m.xy == kept.xy && m.yy == kept.yy && m.x0 == kept.x0 && m.y0 == kept.y0;
    if (!same) {
        m_mask.reset(blurredMask(place, drawShape));
        // Copies the text, so the caller's view need not outlive this call.
        m_shape = shape;
        m_shapeMatrix = place.shapeMatrix;
        m_deviceSigma = place.deviceSigma;
    }
    paintMask(cr, m_mask.get(), place.box, red, green, blue, alpha);
}

void blurBackdrop(cairo_t* cr, const CGRect& rect, double sigma)
{
    DeviceBox box = deviceBox(cr, rect);
    if (box.empty() || sigma <= 0)
        return;
    double deviceSigma = sigma * deviceScale(cr);
    // Blurring a reduced copy costs a fraction and looks the same at these radii.
    int reduction = std::max(1, static_cast<int>(deviceSigma / 4));
    int width = std::max(1, box.width / reduction), height = std::max(1, box.height / reduction);
    // This reference is borrowed from the context and must not be destroyed here.
    cairo_surface_t* target = cairo_get_group_target(cr);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cc = cairo_create(copy);
    cairo_scale(cc, double(width) / box.width, double(height) / box.height);
    // A group's target carries the group's device offset, which Cairo applies when
    // the surface is a source: device coordinates address it directly.
    cairo_set_source_surface(cc, target, -box.x, -box.y);
    cairo_pattern_set_extend(cairo_get_source(cc), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cc), CAIRO_FILTER_GOOD);
    cairo_set_operator(cc, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cc);
    cairo_destroy(cc);
    blurImageSurface(copy, deviceSigma / reduction, BlurEdges::Extended);

    cairo_save(cr);
    // The clip is set while the user matrix still holds, so it follows a turned rect; the copy is
    // then placed by its upright device box.
    roundedRectPath(cr, rect, 0);
    cairo_clip(cr);
    cairo_identity_matrix(cr);
    cairo_translate(cr, box.x, box.y);
    cairo_scale(cr, double(box.width) / width, double(box.height) / height);
    cairo_set_source_surface(cr, copy, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    // Replaces the pixels, alpha included; painting over them would let the sharp picture show
    // through a translucent blur.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(copy);
}

} // namespace nv::draw
