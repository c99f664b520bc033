#include "platform/ui/Renderer.h"

#include "platform/graphics/Drawing.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

#include <cmath>

namespace nv::render {
namespace {

void setColor(cairo_t* cr, const UIColor& c)
{
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

// Background, clipped contents and sublayers, border: in the layer's coordinates.
void drawBody(cairo_t* cr, const CALayer& layer, const CGRect& bounds, nv::TimePoint now)
{
    CGFloat radius = layer.cornerRadius();
    if (auto background = layer.presentationBackgroundColor(now); background && background->alpha > 0) {
        cairo_new_path(cr);
        nv::draw::roundedRectPath(cr, bounds, radius);
        setColor(cr, *background);
        cairo_fill(cr);
    }
    cairo_save(cr);
    if (layer.masksToBounds()) {
        cairo_new_path(cr);
        nv::draw::roundedRectPath(cr, bounds, radius);
        cairo_clip(cr);
    }
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    if (x2 > x1 && y2 > y1) {
        layer.drawContents(cr, bounds);
        for (const auto& sublayer : layer.sublayers())
            drawLayer(cr, *sublayer, now);
    }
    cairo_restore(cr);
    if (layer.borderWidth() > 0 && layer.borderColor() && layer.borderColor()->alpha > 0) {
        setColor(cr, *layer.borderColor());
        nv::draw::fillInsideBorder(cr, bounds, radius, layer.borderWidth());
    }
}

void drawInOwnSpace(cairo_t* cr, const CALayer& layer, const CGRect& bounds, double opacity, nv::TimePoint now)
{
    bool group = opacity < 1;
    if (group)
        cairo_push_group(cr);
    if (layer.shadowOpacity() > 0 && layer.shadowColor()) {
        const UIColor& c = *layer.shadowColor();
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
        if (std::abs(transform.a * transform.d - transform.b * transform.c) < 1e-12) {
            cairo_restore(cr); // a transform that flattens the layer leaves nothing to see
            return;
        }
        cairo_transform(cr, &m);
    }
    cairo_translate(cr, -bounds.size.width * anchor.x - bounds.origin.x, -bounds.size.height * anchor.y - bounds.origin.y);
    drawInOwnSpace(cr, layer, bounds, opacity, now);
    cairo_restore(cr);
}

Surface renderWindow(const UIWindow& window, double scale, nv::TimePoint now)
{
    const CALayer& root = *window.layer();
    CGRect bounds = root.presentationBounds(now);
    int width = static_cast<int>(std::lround(bounds.size.width * scale));
    int height = static_cast<int>(std::lround(bounds.size.height * scale));
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1), std::max(height, 1)));
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -bounds.origin.x, -bounds.origin.y);
    double opacity = std::min(1.0f, root.presentationOpacity(now));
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
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    for (const auto& window : UIWindow::visibleWindows())
        drawLayer(cr, *window->layer(), now);
    cairo_destroy(cr);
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
