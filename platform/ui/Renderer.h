#pragma once
// The renderer: draws layer trees with Cairo. Each layer is drawn in its own
// coordinates: shadow, background (rounded by the corner radius), then — clipped to
// its rounded bounds when it masks — its own contents (CALayer::drawContents, where
// labels, images, shapes and players draw) and its sublayers in order, then its
// border on top; a translucent layer is drawn as a group and blended at its opacity.
// Values are the ones on screen at the given time, running animations included.
// Whatever an upper layer paints over with opaque colour across the whole area being
// drawn is left out: it could not show.

#include "platform/dispatch/Clock.h"
#include "platform/foundation/Result.h"

#include <cairo.h>

#include <memory>
#include <span>
#include <string>

class CALayer;
class UIWindow;

namespace nv::render {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Draws the tree of `layer` into cr, whose user space is the layer's superlayer's.
void drawLayer(cairo_t* cr, const CALayer& layer, nv::TimePoint now);

// Draws sibling layers bottom first, from the topmost one that covers cr's whole clip
// with opaque colour (the ones beneath it cannot show).
void drawLayers(cairo_t* cr, std::span<const CALayer* const> layers, nv::TimePoint now);

// The window's tree in the window's own coordinates, `scale` pixels per point, on a
// transparent background (drawn even when the window is hidden).
Surface renderWindow(const UIWindow& window, double scale, nv::TimePoint now = nv::now());

// What the screen shows: the visible windows by level over black, at the main
// screen's size.
Surface renderScreen(double scale, nv::TimePoint now = nv::now());

Result<void> writePNG(cairo_surface_t* surface, const std::string& path);

} // namespace nv::render
