/*
 * Paints layer trees recursively: drawLayer places a layer in its superlayer's space,
 * drawInOwnSpace handles its shadow and opacity, and drawBody paints it and calls drawLayer again
 * for its sublayers. At each level topmostCover looks for the highest sibling that hides what lies
 * below it within the current clip, and painting starts there. One `now` is handed down the whole
 * walk, so the cover test and the drawing ask for animated values at the same moment. renderWindow
 * and renderScreen create the surface and set its scale before the first layer is drawn.
 */
#include "platform/ui/Renderer.h"

#include "platform/graphics/Drawing.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

#include <cmath>
#include <optional>
#include <vector>

namespace nv::render {
namespace {

void setColor(cairo_t* cr, const UIColor& c)
{
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

// Whether the layer paints every point of `area` (in its superlayer's space) with
// opaque colour: shown, untransformed, fully opaque and spanning the area, with a
// square background of opaque colour or a sublayer that covers it. Only layers that
// span the area are looked into, so the search stays on the few that can cover.
bool coversArea(const CALayer& layer, const CGRect& area, nv::TimePoint now)
{
    // False is the cautious answer: the layers beneath are then drawn as well, which costs only
    // time, while true drops them.
    if (layer.isHidden() || layer.presentationOpacity(now) < 1
        || !CGAffineTransformIsIdentity(layer.presentationTransform(now)))
        return false;
    const CGRect bounds = layer.presentationBounds(now);
    const CGPoint position = layer.presentationPosition(now);
    // The same placement as in drawLayer, without the transform: position (100, 100), anchor (0.5,
    // 0.5) and a size of 200 × 100 give a frame at (0, 50).
    const CGRect frame{{position.x - bounds.size.width * layer.anchorPoint().x,
                        position.y - bounds.size.height * layer.anchorPoint().y},
                       bounds.size};
    const bool spans = frame.origin.x <= area.origin.x && frame.origin.y <= area.origin.y
        && frame.origin.x + frame.size.width >= area.origin.x + area.size.width
        && frame.origin.y + frame.size.height >= area.origin.y + area.size.height;
    if (!spans)
        return false;
    // A rounded background leaves gaps at the corners and doesn't count, but without masking a
    // sublayer may still fill them, so the search goes on.
    if (layer.cornerRadius() <= 0) {
        if (auto background = layer.presentationBackgroundColor(now); background && background->alpha >= 1)
            return true;
    }
    // Rounded masking leaves the corners uncovered whatever the sublayers do.
    if (layer.masksToBounds() && layer.cornerRadius() > 0)
        return false;
    // Moves the area into this layer's coordinates, where its sublayers are placed. With the frame
    // at (0, 50) and a bounds origin of (0, 30), a y of 50 becomes 50 - 50 + 30 = 30.
    const CGRect inside{{area.origin.x - frame.origin.x + bounds.origin.x, area.origin.y - frame.origin.y + bounds.origin.y},
                        area.size};
    for (const auto& sublayer : layer.sublayers()) {
        if (coversArea(*sublayer, inside, now))
            return true;
    }
    return false;
}

// The area cr draws into, in its user space.
CGRect clipArea(cairo_t* cr)
{
    double x1, y1, x2, y2;
    // Under a rotation this is the box around the clip, so a layer that covers it covers the clip
    // too.
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    return {{x1, y1}, {x2 - x1, y2 - y1}};
}

// The index of the topmost layer that covers cr's clip, if one does; `layers` holds
// pointers of any kind to layers.
template <typename Layers>
std::optional<size_t> topmostCover(cairo_t* cr, const Layers& layers, nv::TimePoint now)
{
    const CGRect area = clipArea(cr);
    // The index is unsigned, so it is compared before it is decremented: the loop ends after index
    // 0 and doesn't run for an empty list.
    for (size_t i = layers.size(); i-- > 0;) {
        if (coversArea(*layers[i], area, now))
            return i;
    }
    return std::nullopt;
}

// Background, clipped contents and sublayers, border: in the layer's coordinates.
// What a sublayer covers is left out, the layer's own background and contents too.
void drawBody(cairo_t* cr, const CALayer& layer, const CGRect& bounds, nv::TimePoint now)
{
    const auto& sublayers = layer.sublayers();
    // Tested before the layer's own mask narrows the clip, so a cover reaches across everything
    // this layer could paint here.
    const std::optional<size_t> cover = topmostCover(cr, sublayers, now);
    const bool covered = cover.has_value();
    const size_t first = cover.value_or(0);
    CGFloat radius = layer.cornerRadius();
    if (auto background = layer.presentationBackgroundColor(now); !covered && background && background->alpha > 0) {
        cairo_new_path(cr);
        nv::draw::roundedRectPath(cr, bounds, radius);
        setColor(cr, *background);
        cairo_fill(cr);
    }
    // The mask lasts only until the matching restore, so it doesn't cut the border, which is
    // painted over the sublayers.
    cairo_save(cr);
    if (layer.masksToBounds()) {
        cairo_new_path(cr);
        nv::draw::roundedRectPath(cr, bounds, radius);
        cairo_clip(cr);
    }
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    // An empty clip, as when the masked bounds lie wholly outside the area being drawn, skips the
    // contents and the whole subtree.
    if (x2 > x1 && y2 > y1) {
        if (!covered)
            layer.drawContents(cr, bounds);
        for (size_t i = first; i < sublayers.size(); ++i)
            drawLayer(cr, *sublayers[i], now);
    }
    cairo_restore(cr);
    if (layer.borderWidth() > 0 && layer.borderColor() && layer.borderColor()->alpha > 0) {
        setColor(cr, *layer.borderColor());
        nv::draw::fillInsideBorder(cr, bounds, radius, layer.borderWidth());
    }
}

// Expects cr to be in the layer's coordinates already. Below full opacity, shadow and body are
// painted together at full strength and blended once; fading each part by itself at 0.5 would let
// the background show through the sublayers.
void drawInOwnSpace(cairo_t* cr, const CALayer& layer, const CGRect& bounds, double opacity, nv::TimePoint now)
{
    bool group = opacity < 1;
    if (group)
        cairo_push_group(cr);
    if (layer.shadowOpacity() > 0 && layer.shadowColor()) {
        const UIColor& c = *layer.shadowColor();
        // The shadow takes its shape from drawBody, so it follows contents and sublayers and not
        // just the bounds. It is painted first to lie beneath the body.
        nv::draw::drawShadow(cr, bounds, c.red, c.green, c.blue, c.alpha * layer.shadowOpacity(), layer.shadowOffset(),
                             layer.shadowRadius(), [&](cairo_t* mask) { drawBody(mask, layer, bounds, now); });
    }
    drawBody(cr, layer, bounds, now);
    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, opacity);
    }
}

} // namespace

void drawLayer(cairo_t* cr, const CALayer& layer, nv::TimePoint now)
{
    if (layer.isHidden())
        return;
    double opacity = std::min(1.0f, layer.presentationOpacity(now));
    if (opacity <= 0)
        return;
    CGRect bounds = layer.presentationBounds(now);
    CGPoint position = layer.presentationPosition(now);
    CGAffineTransform transform = layer.presentationTransform(now);
    CGPoint anchor = layer.anchorPoint();
    cairo_save(cr);
    cairo_translate(cr, position.x, position.y);
    if (!CGAffineTransformIsIdentity(transform)) {
        cairo_matrix_t m{transform.a, transform.b, transform.c, transform.d, transform.tx, transform.ty};
        // Cairo puts a context into an error state when given a matrix it cannot invert, and later
        // drawing on that context would be lost, so such a layer is dropped before
        // cairo_transform.
        if (std::abs(transform.a * transform.d - transform.b * transform.c) < 1e-12) {
            cairo_restore(cr); // a transform that flattens the layer leaves nothing to see
            return;
        }
        cairo_transform(cr, &m);
    }
    // Comes after the transform so that the layer turns and scales about its anchor point. With a
    // size of 200 × 100, anchor (0.5, 0.5) and bounds origin (0, 30) the shift is (-100, -80),
    // which puts (0, 30) at the layer's top left corner.
    cairo_translate(cr, -bounds.size.width * anchor.x - bounds.origin.x, -bounds.size.height * anchor.y - bounds.origin.y);
    drawInOwnSpace(cr, layer, bounds, opacity, now);
    cairo_restore(cr);
}

void drawLayers(cairo_t* cr, std::span<const CALayer* const> layers, nv::TimePoint now)
{
    for (size_t i = topmostCover(cr, layers, now).value_or(0); i < layers.size(); ++i)
        drawLayer(cr, *layers[i], now);
}

Surface renderWindow(const UIWindow& window, double scale, nv::TimePoint now)
{
    const CALayer& root = *window.layer();
    CGRect bounds = root.presentationBounds(now);
    // At scale 3, 390 × 844 points become 1170 × 2532 pixels; a side that rounds to 0 still gets
    // one pixel.
    int width = static_cast<int>(std::lround(bounds.size.width * scale));
    int height = static_cast<int>(std::lround(bounds.size.height * scale));
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1)));
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -bounds.origin.x, -bounds.origin.y);
    double opacity = std::min(1.0f, root.presentationOpacity(now));
    // Going past drawLayer leaves out the root's hidden flag, position and transform, so the
    // window fills its surface wherever it sits on screen.
    if (opacity > 0)
        drawInOwnSpace(cr, root, bounds, opacity, now);
    cairo_destroy(cr);
    cairo_surface_flush(surface.get());
    return surface;
}

Surface renderScreen(double scale, nv::TimePoint now)
{
    CGRect screen = UIScreen::mainScreen()->bounds();
    int width = static_cast<int>(std::lround(screen.size.width * scale));
    int height = static_cast<int>(std::lround(screen.size.height * scale));
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1)));
    cairo_t* cr = cairo_create(surface.get());
    // Painted before any window, so parts that no window covers come out opaque black.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    std::vector<const CALayer*> windows;
    for (const auto& window : UIWindow::visibleWindows())
        windows.push_back(window->layer().get());
    drawLayers(cr, windows, now);
    cairo_destroy(cr);
    // Completes pending drawing so that the pixels can be read straight from the surface.
    cairo_surface_flush(surface.get());
    return surface;
}

Result<void> writePNG(cairo_surface_t* surface, const std::string& path)
{
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    if (status != CAIRO_STATUS_SUCCESS)
        return Error{"render: cannot write " + path + ": " + cairo_status_to_string(status)};
    return {};
}

} // namespace nv::render
