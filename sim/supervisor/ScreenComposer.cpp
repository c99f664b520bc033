/*
 * Asks each process of a stack to draw its layer into a file, reads the files back and paints them
 * over black, bottom to top. composeScreen keeps the separate surfaces beside the finished
 * picture, and readableTexts uses them to decide which texts are covered by a higher layer. Both
 * walk the same stack, so index i in surfaces belongs to stack entry i.
 */
#include "sim/supervisor/ScreenComposer.h"

#include "platform/device/control/PixelFile.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/ui/UIScreen.h"
#include "sim/device/DeviceRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

namespace nv::sim {
namespace {

namespace fs = std::filesystem;

// The layer number is part of the name because one executable can have several entries in the
// stack, each with its own pixels.
std::string pixelFile(const ScreenLayer& entry)
{
    const fs::path folder = devicefs::resolve(std::string(kRunFolder) + "/screens");
    std::error_code ec;
    fs::create_directories(folder, ec);
    return (folder / (entry.executable + "-" + std::to_string(static_cast<int>(entry.layer)) + ".px")).string();
}

// The alpha of a pixel of an ARGB32 surface, 0 outside it.
unsigned alphaAt(cairo_surface_t* surface, double x, double y)
{
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    // Rounding down rather than towards zero keeps -0.5 outside: it becomes -1, where a plain cast
    // would give 0 and read the first pixel.
    const int px = static_cast<int>(std::floor(x));
    const int py = static_cast<int>(std::floor(y));
    if (px < 0 || py < 0 || px >= width || py >= height)
        return 0;
    // The stride counts bytes, so the row is found on the byte pointer before it is read as 32-bit
    // pixels, whose top 8 bits are the alpha.
    const unsigned char* row = cairo_image_surface_get_data(surface) + py * cairo_image_surface_get_stride(surface);
    std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[px];
    return pixel >> 24;
}

} // namespace

Result<ScreenLayers> composeScreen(ControlClient& hosts, const std::vector<ScreenLayer>& stack, double scale)
{
    const CGRect bounds = UIScreen::mainScreen()->bounds();
    ScreenLayers layers;
    layers.screen.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                                   static_cast<int>(std::lround(bounds.size.width * scale)),
                                                   static_cast<int>(std::lround(bounds.size.height * scale))));
    cairo_t* cr = cairo_create(layers.screen.get());
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    for (const ScreenLayer& entry : stack) {
        const std::string file = pixelFile(entry);
        auto drew = hosts.render(entry.executable, static_cast<int>(entry.layer), scale, file);
        // The context is a plain cairo pointer, so each early return has to destroy it first.
        if (!drew) {
            cairo_destroy(cr);
            return drew.error();
        }
        render::Surface surface;
        if (*drew) {
            auto read = device::control::readPixelFile(file);
            // The file is only a means of handing pixels over, so it is removed whether or not it
            // could be read.
            std::error_code ec;
            fs::remove(file, ec);
            if (!read) {
                cairo_destroy(cr);
                return read.error();
            }
            surface = std::move(*read);
            cairo_set_source_surface(cr, surface.get(), 0, 0);
            cairo_paint(cr);
        }
        // Pushed even when null: skipping a layer that showed nothing would shift the surfaces
        // above it against the stack.
        layers.surfaces.push_back(std::move(surface));
    }
    cairo_destroy(cr);
    cairo_surface_flush(layers.screen.get());
    return layers;
}

Result<std::vector<ShownText>> readableTexts(ControlClient& hosts, const std::vector<ScreenLayer>& stack)
{
    // At scale 1 a point is a pixel, so text positions can index the surfaces directly.
    auto layers = composeScreen(hosts, stack, 1);
    if (!layers)
        return layers.error();
    std::vector<ShownText> readable;
    const CGRect screen = UIScreen::mainScreen()->bounds();
    for (size_t i = 0; i < stack.size(); ++i) {
        auto texts = hosts.processTexts(stack[i].executable, static_cast<int>(stack[i].layer));
        if (!texts)
            return texts.error();
        for (const ShownText& text : *texts) {
            const double cx = text.x + text.width / 2;
            const double cy = text.y + text.height / 2;
            // A text off the screen (a page scrolled away) is not seen.
            bool covered = cx < 0 || cy < 0 || cx >= screen.size.width || cy >= screen.size.height;
            // Only full opacity hides a text; an alpha of 254 in a higher layer still leaves it
            // readable. Layers with a null surface cover nothing.
            for (size_t above = i + 1; above < stack.size() && !covered; ++above)
                covered = layers->surfaces[above] && alphaAt(layers->surfaces[above].get(), cx, cy) == 255;
            if (!covered)
                readable.push_back(text);
        }
    }
    // Stable, so texts at the same position stay in stack order, lower layer first.
    std::stable_sort(readable.begin(), readable.end(), [](const ShownText& a, const ShownText& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return readable;
}

} // namespace nv::sim
