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
    int layer = -1;
    if (sd_bus_message_read(message, "i", &layer) < 0 || layer < 0 || layer > 2) {
        sd_bus_error_setf(error, kControlError, "no window layer %d", layer);
        return std::nullopt;
    }
    return static_cast<WindowLayer>(layer);
}

int render(sd_bus_message* message, void*, sd_bus_error* error)
{
    auto layer = readLayer(message, error);
    if (!layer)
        return -EINVAL;
    double scale = 0;
    const char* path = nullptr;
    if (int r = sd_bus_message_read(message, "ds", &scale, &path); r < 0)
        return r;
    if (!(scale > 0 && scale <= 8))
        return sd_bus_error_setf(error, kControlError, "scale %g: expected a number above 0, at most 8", scale);

    UIWindow::layoutAllWindows();
    auto windows = visibleWindowsIn(*layer);
    if (windows.empty())
        return sd_bus_reply_method_return(message, "b", 0);
    const CGRect screen = UIScreen::mainScreen()->bounds();
    render::Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                                       static_cast<int>(std::lround(screen.size.width * scale)),
                                                       static_cast<int>(std::lround(screen.size.height * scale))));
    cairo_t* cr = cairo_create(surface.get());
    cairo_scale(cr, scale, scale);
    const TimePoint now = nv::now();
    for (const auto& window : windows)
        render::drawLayer(cr, *window->layer(), now);
    cairo_destroy(cr);
    if (auto written = writePixelFile(surface.get(), path); !written)
        return sd_bus_error_setf(error, kControlError, "%s", written.error().message.c_str());
    return sd_bus_reply_method_return(message, "b", 1);
}

} // namespace nv::device::control::handlers
