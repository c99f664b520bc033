#include "platform/graphics/ImageDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <list>
#include <mutex>

namespace nv::draw {
namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// A Cairo view of the image's pixels (no copy); valid while the image lives.
SurfacePtr wrap(const UIImage& image)
{
    return SurfacePtr(cairo_image_surface_create_for_data(const_cast<unsigned char*>(image.data()), CAIRO_FORMAT_ARGB32,
                                                          image.width(), image.height(), image.stride()));
}

SurfacePtr scale(const UIImage& image, int width, int height)
{
    SurfacePtr source = wrap(image);
    SurfacePtr scaled(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(scaled.get());
    cairo_scale(cr, double(width) / image.width(), double(height) / image.height());
    cairo_set_source_surface(cr, source.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(scaled.get());
    return scaled;
}

bool isOpaque(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x)
            if ((row[x] >> 24) != 0xff)
                return false;
    }
    return true;
}

// Pixels ready to copy to the target, and whether every one of them is opaque (then
// they replace what is below instead of being blended, several times faster).
struct Pixels {
    SurfacePtr surface;
    bool opaque = false;
};

class ScaledImages {
public:
    // The picture at width x height pixels: its own pixels at its own size, else a
    // scaled copy, kept or made now.
    Pixels get(const std::shared_ptr<const UIImage>& image, int width, int height)
    {
        std::lock_guard guard(m_lock);
        m_entries.remove_if([this](const Entry& e) {
            if (!e.image.expired())
                return false;
            m_bytes -= e.bytes;
            return true;
        });
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->key == image.get() && it->width == width && it->height == height) {
                m_entries.splice(m_entries.begin(), m_entries, it);
                return {SurfacePtr(cairo_surface_reference(it->surface.get())), it->opaque};
            }
        }
        // A view of the picture's own pixels stays valid while the picture lives, and
        // the entry goes before anything uses it once the picture is gone.
        bool ownSize = width == image->width() && height == image->height();
        Entry entry{image.get(), image, width, height, ownSize ? wrap(*image) : scale(*image, width, height),
                    ownSize ? 0 : static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, false};
        entry.opaque = isOpaque(entry.surface.get());
        Pixels result{SurfacePtr(cairo_surface_reference(entry.surface.get())), entry.opaque};
        m_bytes += entry.bytes;
        m_entries.push_front(std::move(entry));
        while (m_bytes > kScaledImageBudget && m_entries.size() > 1) {
            m_bytes -= m_entries.back().bytes;
            m_entries.pop_back();
        }
        return result;
    }

    std::size_t count()
    {
        std::lock_guard guard(m_lock);
        return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(),
                                                      [](const Entry& e) { return e.bytes > 0; }));
    }

    void clear()
    {
        std::lock_guard guard(m_lock);
        m_entries.clear();
        m_bytes = 0;
    }

private:
    struct Entry {
        const UIImage* key;
        std::weak_ptr<const UIImage> image;
        int width;
        int height;
        SurfacePtr surface;
        std::size_t bytes; // 0 for a view of the picture's own pixels
        bool opaque;
    };

    std::mutex m_lock;
    std::list<Entry> m_entries; // most recently used first
    std::size_t m_bytes = 0;
};

ScaledImages& scaledImages()
{
    static ScaledImages cache;
    return cache;
}

} // namespace

void drawImage(cairo_t* cr, const std::shared_ptr<const UIImage>& image, const CGRect& rect)
{
    if (!image || image->isEmpty() || rect.size.width <= 0 || rect.size.height <= 0)
        return;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    bool axisAligned = m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0;
    if (axisAligned) {
        // Device pixels the picture covers; drawn pixel for pixel.
        double x = std::round(m.xx * rect.origin.x + m.x0);
        double y = std::round(m.yy * rect.origin.y + m.y0);
        int width = static_cast<int>(std::lround(m.xx * rect.size.width));
        int height = static_cast<int>(std::lround(m.yy * rect.size.height));
        if (width <= 0 || height <= 0)
            return;
        Pixels pixels = scaledImages().get(image, width, height);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        if (pixels.opaque)
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, pixels.surface.get(), x, y);
        cairo_rectangle(cr, x, y, width, height);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    // Rotated or flipped: scale while drawing.
    SurfacePtr source = wrap(*image);
    cairo_save(cr);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(cr);
    cairo_translate(cr, rect.origin.x, rect.origin.y);
    cairo_scale(cr, rect.size.width / image->width(), rect.size.height / image->height());
    cairo_set_source_surface(cr, source.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
}

std::size_t scaledImageCount()
{
    return scaledImages().count();
}

void clearScaledImages()
{
    scaledImages().clear();
}

} // namespace nv::draw
