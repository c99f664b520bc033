// Draw: a layer of the process's windows drawn into a mapped pixel file for the
// device's live window, only as often as it can have changed.

#include "platform/device/control/ControlHandlers.h"

#include "platform/device/control/ControlProtocol.h"
#include "platform/device/control/ScreenActivity.h"
#include "platform/device/control/SharedPixels.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TimedContents.h"
#include "platform/ui/UIWindow.h"

#include <cstring>
#include <map>
#include <vector>

namespace nv::device::control::handlers {
namespace {

// A drawing whose pixels stayed the same this long, with nothing done in the
// process since, stays as it is until something is done: a playing video or a
// running animation changes the pixels well within it.
constexpr nv::Duration kStillAfter = nv::seconds(0.5);

struct LayerDrawing {
    SharedPixels shared;
    render::Surface scratch; // drawn here first, to see whether anything changed
    std::uint64_t generation = 0;
    nv::TimePoint lastChange;
    render::TimedContents timedWhenDrawn; // read once the last drawing was made
};

// By pixel file: one per layer of the process the device watches.
std::map<std::string, LayerDrawing, std::less<>> g_drawings;

render::TimedContents timedContentsOf(const std::vector<std::shared_ptr<UIWindow>>& windows)
{
    std::vector<const CALayer*> roots;
    for (const auto& window : windows)
        roots.push_back(window->layer().get());
    return render::readTimedContents(roots);
}

} // namespace

int draw(sd_bus_message* message, void*, sd_bus_error* error)
{
    DrawRequest request;
    if (int r = readDrawRequest(message, error, request); r < 0)
        return r;
    const char* path = request.path;
    const int width = request.width;
    const int height = request.height;

    UIWindow::layoutAllWindows();
    auto windows = visibleWindowsIn(request.layer);
    noteScreenDrawn();
    if (windows.empty()) {
        g_drawings.erase(path);
        return sd_bus_reply_method_return(message, "i", static_cast<int>(DrawOutcome::Nothing));
    }
    const nv::TimePoint now = nv::now();

    auto found = g_drawings.find(path);
    const bool fresh = found == g_drawings.end() || found->second.shared.width() != width
        || found->second.shared.height() != height;
    if (fresh) {
        auto shared = SharedPixels::create(path, width, height);
        if (!shared)
            return sd_bus_error_setf(error, kControlError, "%s", shared.error().message.c_str());
        LayerDrawing drawing{std::move(*shared), render::Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
                             0, now, {}};
        found = g_drawings.insert_or_assign(path, std::move(drawing)).first;
    }
    LayerDrawing& drawing = found->second;
    const render::TimedContents timed = timedContentsOf(windows);
    if (!fresh && !timed.animating && drawing.generation == screenGeneration()) {
        if (now - drawing.lastChange >= kStillAfter)
            return sd_bus_reply_method_return(message, "i", static_cast<int>(DrawOutcome::Kept));
        // A video between two of its pictures (the display's rate is twice a usual
        // video's) draws what it drew: nothing to draw, compare or copy.
        if (timed.sameAs(drawing.timedWhenDrawn))
            return sd_bus_reply_method_return(message, "i", static_cast<int>(DrawOutcome::Same));
    }
    drawing.generation = screenGeneration();

    // A video that moved on to another picture changes the drawing: it is made
    // straight in the shared pixels, with no drawing aside to compare and copy.
    const bool movedOn = !fresh && timed.movedOn(drawing.timedWhenDrawn);
    cairo_surface_t* target = movedOn ? drawing.shared.surface() : drawing.scratch.get();
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_scale(cr, request.scale, request.scale);
    for (const auto& window : windows)
        render::drawLayer(cr, *window->layer(), now);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    // Read after drawing, which moved each video on to the picture it drew.
    drawing.timedWhenDrawn = timedContentsOf(windows);

    bool changed = true;
    if (!movedOn) {
        const unsigned char* drawn = cairo_image_surface_get_data(drawing.scratch.get());
        changed = fresh || std::memcmp(drawn, drawing.shared.pixels(), drawing.shared.pixelBytes()) != 0;
        if (changed)
            std::memcpy(drawing.shared.pixels(), drawn, drawing.shared.pixelBytes());
    }
    if (changed)
        drawing.lastChange = now;
    return sd_bus_reply_method_return(message, "i", static_cast<int>(changed ? DrawOutcome::Changed : DrawOutcome::Same));
}

} // namespace nv::device::control::handlers
