#include "platform/graphics/ImageDrawing.h"

#include <cmath>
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

class ScaledImages {
public:
    // A reference to the scaled surface, kept or made now.
    SurfacePtr get(const std::shared_ptr<const UIImage>& image, int width, int height)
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
                return SurfacePtr(cairo_surface_reference(it->surface.get()));
            }
        }
        Entry entry{image.get(), image, width, height, scale(*image, width, height),
                    static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4};
        SurfacePtr result(cairo_surface_reference(entry.surface.get()));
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
        return m_entries.size();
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
        std::size_t bytes;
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
        SurfacePtr pixels = width == image->width() && height == image->height()
                                ? wrap(*image)
                                : scaledImages().get(image, width, height);
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, pixels.get(), x, y);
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
