/*
 * Keeps a mapped picture of the screen up to date from one call to the next. frame has each
 * process draw its layer, maps layer files it has not mapped yet, and calls compose if a layer,
 * the stack, the scale or the window's file differs from last time. The mappings and the list of
 * shown files persist between calls and are what makes skipping that work possible.
 */
#include "sim/supervisor/ScreenView.h"

#include "platform/device/control/ControlHandlers.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/ui/UIScreen.h"
#include "sim/device/DeviceRecords.h"

#include <cmath>
#include <filesystem>

namespace nv::sim {
namespace {

namespace fs = std::filesystem;
using device::control::handlers::DrawOutcome;

// The ".view.px" ending keeps these lasting files apart from the ".px" ones that composeScreen
// reads once and removes.
std::string layerFile(const ScreenLayer& entry)
{
    const fs::path folder = devicefs::resolve(std::string(kRunFolder) + "/screens");
    std::error_code ec;
    fs::create_directories(folder, ec);
    return (folder / (entry.executable + "-" + std::to_string(static_cast<int>(entry.layer)) + ".view.px")).string();
}

} // namespace

Result<ViewFrame> ScreenView::frame(ControlClient& hosts, const std::vector<ScreenLayer>& stack, double scale,
                                    const std::string& path)
{
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    const int width = static_cast<int>(std::lround(bounds.size.width * scale));
    const int height = static_cast<int>(std::lround(bounds.size.height * scale));
    bool changed = false;
    // A new file has no picture in it yet, so it forces a composition even if every layer was
    // kept.
    if (m_window.path() != path || m_window.width() != width || m_window.height() != height) {
        m_window = NV_TRY(device::control::SharedPixels::create(path, width, height));
        changed = true;
    }
    // Mappings made for another scale are dropped here and opened again below, after the processes
    // have drawn.
    if (scale != m_scale) {
        m_layers.clear();
        m_scale = scale;
        changed = true;
    }

    ViewFrame frame;
    // Stays true only if each layer that shows something was Kept; a layer with Nothing has no say
    // in it.
    frame.still = true;
    std::vector<Shown> shown;
    for (const ScreenLayer& entry : stack) {
        const std::string file = layerFile(entry);
        const auto outcome = static_cast<DrawOutcome>(NV_TRY(hosts.draw(entry.executable, static_cast<int>(entry.layer), scale, file)));
        if (outcome == DrawOutcome::Nothing) {
            shown.push_back({});
            continue;
        }
        shown.push_back({file});
        changed = changed || outcome == DrawOutcome::Changed;
        frame.still = frame.still && outcome == DrawOutcome::Kept;
        auto mapped = m_layers.find(file);
        // Opened after the draw request, since it is the drawing process that provides the file.
        if (mapped == m_layers.end() || mapped->second.width() != width || mapped->second.height() != height) {
            auto opened = device::control::SharedPixels::open(file);
            if (!opened)
                return opened.error();
            m_layers.insert_or_assign(file, std::move(*opened));
        }
    }
    // Comparing the lists catches what no single outcome tells: a layer that appeared, vanished or
    // changed places while the others were kept.
    changed = changed || shown != m_shown;
    if (changed)
        NV_TRY(compose(shown));
    m_shown = std::move(shown);
    frame.changed = changed;
    return frame;
}

// Every non-empty file in shown must already be in m_layers, as frame ensures; at() would throw
// otherwise.
Result<void> ScreenView::compose(const std::vector<Shown>& shown)
{
    cairo_surface_t* target = m_window.surface();
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    for (const Shown& layer : shown) {
        if (layer.file.empty())
            continue;
        cairo_set_source_surface(cr, m_layers.at(layer.file).surface(), 0, 0);
        cairo_paint(cr);
    }
    // Cairo keeps the first error in the context, so one check covers all the calls above, but it
    // must come before the destroy.
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_flush(target);
    if (status != CAIRO_STATUS_SUCCESS)
        return Error{std::string("cannot compose the screen: ") + cairo_status_to_string(status)};
    return {};
}

} // namespace nv::sim
