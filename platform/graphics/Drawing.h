#pragma once
// Cairo drawing primitives of the renderer: rounded rectangles, borders drawn inside
// a shape, and a Gaussian-like blur of image surfaces (shadows, blur effects).

#include "platform/graphics/Geometry.h"

#include <cairo.h>

namespace nv::draw {

// Adds a rectangle with corners rounded by radius (clamped to half the shorter
// side; a plain rectangle when the radius is 0 or less) to the current path.
void roundedRectPath(cairo_t* cr, const CGRect& rect, CGFloat radius);

// Fills, with the current source, a border of the given width running inside the
// edge of the rounded rectangle, as layer borders are drawn.
void fillInsideBorder(cairo_t* cr, const CGRect& rect, CGFloat radius, CGFloat width);

// What a blur takes for the pixels beyond the image's edges: nothing (a shadow fades
// out) or the edge pixels repeated (a blurred backdrop keeps its edges).
enum class BlurEdges { Transparent, Extended };

// Blurs an ARGB32 image surface in place with three box passes per direction, close
// to a Gaussian of the given standard deviation in pixels.
void blurImageSurface(cairo_surface_t* surface, double sigma, BlurEdges edges = BlurEdges::Transparent);

} // namespace nv::draw

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace nv::draw {

// Draws the shadow of what `drawShape` paints (its alpha, in the colour given)
// blurred by blurRadius points and moved by offset points. `extent` (user space)
// bounds what drawShape paints.
void drawShadow(cairo_t* cr, const CGRect& extent, double red, double green, double blue, double alpha,
                CGSize offset, CGFloat blurRadius, const std::function<void(cairo_t*)>& drawShape);

// A shadow drawn as drawShadow draws it, whose blurred mask is kept for drawing it
// again: it is made anew only when `shape` (the owner's description of what
// drawShape paints) or the way the shadow lands on the device's pixels (scale, turn,
// blur, size, fraction of a pixel) changes. For a shadow that stays while what lies
// under it moves, such as a label's over a playing video.
class KeptShadow {
public:
    void draw(cairo_t* cr, const CGRect& extent, double red, double green, double blue, double alpha, CGSize offset,
              CGFloat blurRadius, std::string_view shape, const std::function<void(cairo_t*)>& drawShape);

private:
    struct MaskFreer {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    std::unique_ptr<cairo_surface_t, MaskFreer> m_mask;
    std::string m_shape;
    cairo_matrix_t m_shapeMatrix{}; // where the shape lies in the mask
    double m_deviceSigma = 0;
};

// Replaces what lies under `rect` (user space) in cr's target with a blur of it
// (standard deviation in points), as a frosted-glass view shows what is behind it.
void blurBackdrop(cairo_t* cr, const CGRect& rect, double sigma);

} // namespace nv::draw
