/*
 * Reads the arguments that the drawing methods share and draws a layer's visible windows once into
 * a pixel file. Unlike draw, render keeps nothing between calls: it makes a new surface each time
 * and writes it out whole.
 */
#include "platform/device/control/ControlHandlers.h"

#include "platform/device/control/ControlProtocol.h"
#include "platform/device/control/PixelFile.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

#include <cmath>

namespace nv::device::control::handlers {

std::optional<WindowLayer> readLayer(sd_bus_message* message, sd_bus_error* error)
{
    // Starts outside the valid range, and the same error covers an argument that cannot be read.
    int layer = -1;
    if (sd_bus_message_read(message, "i", &layer) < 0 || layer < 0 || layer > 2) {
        sd_bus_error_setf(error, kControlError, "no window layer %d", layer);
        return std::nullopt;
    }
    return static_cast<WindowLayer>(layer);
}

int readDrawRequest(sd_bus_message* message, sd_bus_error* error, DrawRequest& request)
{
    auto layer = readLayer(message, error);
    // readLayer has already filled in the error; this only signals the failure.
    if (!layer)
        return -EINVAL;
    request.layer = *layer;
    if (int r = sd_bus_message_read(message, "ds", &request.scale, &request.path); r < 0)
        return r;
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(request.scale > 0 && request.scale <= 8))
        return sd_bus_error_setf(error, kControlError, "scale %g: expected a number above 0, at most 8", request.scale);
    const CGRect screen = UIScreen::mainScreen()->bounds();
    // Rounded to the nearest pixel, halves upward: 375 points at scale 1.5 are 562.5, which gives
    // 563.
    request.width = static_cast<int>(std::lround(screen.size.width * request.scale));
    request.height = static_cast<int>(std::lround(screen.size.height * request.scale));
    return 0;
}

int render(sd_bus_message* message, void*, sd_bus_error* error)
{
    DrawRequest request;
    if (int r = readDrawRequest(message, error, request); r < 0)
        return r;
    // Laid out before the windows are collected, so that pending layout shows in the picture.
    UIWindow::layoutAllWindows();
    auto windows = visibleWindowsIn(request.layer);
    if (windows.empty())
        return sd_bus_reply_method_return(message, "b", 0);
    render::Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, request.width, request.height));
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, request.scale, request.scale);
    // One time for all windows, so that animations in different windows are drawn at the same
    // moment.
    const TimePoint now = nv::now();
    for (const auto& window : windows)
        render::drawLayer(cr, *window->layer(), now);
    cairo_destroy(cr);
    if (auto written = writePixelFile(surface.get(), request.path); !written)
        return sd_bus_error_setf(error, kControlError, "%s", written.error().message.c_str());
    return sd_bus_reply_method_return(message, "b", 1);
}

} // namespace nv::device::control::handlers
