/*
 * Compares a drawing with its reference PNG after converting both to the same pixel format.
 * compareWithReference() works out the paths and passes them to compare(), which creates a missing
 * reference, rejects differing sizes, and then counts the pixels outside the tolerance while
 * painting a difference image. The two output images are written only on a mismatch, and an error
 * result carries the text for the test's failure message.
 */
#include "tests/support/GoldenImage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace nv::golden {
namespace {

// Lets unique_ptr release cairo surfaces on every return path, the early error returns included.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A copy in 32-bit ARGB whatever the source format, so both sides compare alike.
SurfacePtr toArgb(cairo_surface_t* source)
{
    int width = cairo_image_surface_get_width(source);
    int height = cairo_image_surface_get_height(source);
    SurfacePtr copy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(copy.get());
    // SOURCE copies colour and alpha as they are instead of blending them onto the new surface.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixel memory is read directly, as row() does.
    cairo_surface_flush(copy.get());
    return copy;
}

Result<void> writePng(cairo_surface_t* surface, const std::filesystem::path& path)
{
    // A folder that cannot be made is not reported here; the PNG write then fails and gives the
    // error.
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
        return Error{"golden: cannot write " + path.string()};
    return {};
}

const uint32_t* row(cairo_surface_t* surface, int y)
{
    // The stride is in bytes and may exceed width * 4, so the offset is applied to the byte
    // pointer before the cast to pixels.
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface)
                                             + static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface));
}

// The largest difference over the four 8-bit channels, alpha included. For 0xff102030 and
// 0xff142010 they are 0, 4, 0 and 32, so the result is 32, above the default tolerance of 24.
int channelDistance(uint32_t a, uint32_t b)
{
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8)
        largest = std::max(largest, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
    return largest;
}

} // namespace

Result<Outcome> compare(cairo_surface_t* actualSurface, const std::filesystem::path& reference,
                        const std::filesystem::path& outputFolder, Tolerance tolerance)
{
    SurfacePtr actual = toArgb(actualSurface);
    // The first run without a reference stores the drawing as the reference and returns Created,
    // so a caller can tell this from a real match.
    if (!std::filesystem::exists(reference)) {
        if (auto written = writePng(actual.get(), reference); !written)
            return written.error();
        return Outcome::Created;
    }
    SurfacePtr loaded(cairo_image_surface_create_from_png(reference.c_str()));
    // On failure cairo returns a surface in an error state, not null, so the status has to be
    // checked before use.
    if (cairo_surface_status(loaded.get()) != CAIRO_STATUS_SUCCESS)
        return Error{"golden: cannot read the reference " + reference.string()};
    SurfacePtr expected = toArgb(loaded.get());

    // Only the reference's file name enters the output names, so references of the same name in
    // different folders overwrite each other's output.
    std::string stem = reference.stem().string();
    std::filesystem::path actualPath = outputFolder / (stem + ".actual.png");
    std::filesystem::path diffPath = outputFolder / (stem + ".diff.png");

    int width = cairo_image_surface_get_width(actual.get());
    int height = cairo_image_surface_get_height(actual.get());
    // Must come before the pixel loop, which walks both images with the drawing's width and height
    // and would read outside a smaller reference.
    if (width != cairo_image_surface_get_width(expected.get()) || height != cairo_image_surface_get_height(expected.get())) {
        (void)writePng(actual.get(), actualPath);
        return Error{"golden: " + stem + " is " + std::to_string(width) + "x" + std::to_string(height)
                     + ", the reference is " + std::to_string(cairo_image_surface_get_width(expected.get())) + "x"
                     + std::to_string(cairo_image_surface_get_height(expected.get())) + "; drawing written to "
                     + actualPath.string()};
    }

    SurfacePtr diff(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    int diffStride = cairo_image_surface_get_stride(diff.get());
    unsigned char* diffData = cairo_image_surface_get_data(diff.get());
    long differing = 0;
    int worst = 0;
    for (int y = 0; y < height; ++y) {
        const uint32_t* a = row(actual.get(), y);
        const uint32_t* e = row(expected.get(), y);
        auto* d = reinterpret_cast<uint32_t*>(diffData + static_cast<std::ptrdiff_t>(y) * diffStride);
        for (int x = 0; x < width; ++x) {
            int distance = channelDistance(a[x], e[x]);
            worst = std::max(worst, distance);
            // Strictly greater: with the default tolerance a distance of 24 still passes and 25
            // counts. worst is tracked for every pixel, accepted ones too.
            if (distance > tolerance.channelDelta) {
                ++differing;
                d[x] = 0xffff0000u;
            } else {
                uint32_t p = a[x];
                // Dividing the sum of three channels by 12 gives a quarter of their average. White
                // becomes 765 / 12 = 63, dark enough for the red pixels to stand out.
                uint32_t grey = (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 12;
                d[x] = 0xff000000u | grey << 16 | grey << 8 | grey;
            }
        }
    }
    // The pixels were written past cairo, which has to be told before it uses the surface again.
    cairo_surface_mark_dirty(diff.get());
    // An empty drawing counts as no difference, which avoids dividing by zero. At the default of
    // 0.002, a 100x100 drawing may have 20 differing pixels; 21 fail.
    double fraction = width * height > 0 ? double(differing) / (double(width) * height) : 0;
    if (fraction <= tolerance.differingFraction)
        return Outcome::Matched;
    (void)writePng(actual.get(), actualPath);
    (void)writePng(diff.get(), diffPath);
    return Error{"golden: " + stem + " differs from its reference in " + std::to_string(differing) + " of "
                 + std::to_string(width * height) + " pixels (largest channel difference "
                 + std::to_string(worst) + "); see " + actualPath.string() + " and " + diffPath.string()};
}

Result<Outcome> compareWithReference(cairo_surface_t* actual, std::string_view referenceFolder,
                                     std::string_view name, Tolerance tolerance)
{
    const char* source = std::getenv("NIVORA_SOURCE_DIR");
    // An empty variable is treated like an unset one; otherwise the reference would be looked for,
    // and created, relative to the working directory.
    if (!source || !*source)
        return Error{"golden: NIVORA_SOURCE_DIR is not set, so the reference images cannot be found"};
    std::filesystem::path reference = std::filesystem::path(source) / referenceFolder / (std::string(name) + ".png");
    return compare(actual, reference, std::filesystem::current_path() / "golden-output", tolerance);
}

} // namespace nv::golden
