/*
 * Draws into Cairo image surfaces held on a per-thread stack and copies their pixels out as
 * images. Begin pushes an entry, the drawing and reading calls work through the top entry, and end
 * releases its Cairo objects and pops it. An entry without a Cairo context still hides the one
 * beneath it, so calls made between its begin and end do nothing instead of drawing on the outer
 * bitmap.
 */
#include "platform/ui/UIGraphicsImageContext.h"

#include "platform/graphics/ImageCodecs.h"
#include "platform/graphics/ImageDrawing.h"
#include "platform/ui/UIScreen.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct ImageContext {
    cairo_surface_t* surface = nullptr; // null for a context that draws nothing
    cairo_t* cr = nullptr;
    double scale = 1;
};

std::vector<ImageContext>& contexts()
{
    thread_local std::vector<ImageContext> stack;
    return stack;
}

ImageContext* current()
{
    auto& stack = contexts();
    return stack.empty() || !stack.back().cr ? nullptr : &stack.back();
}

} // namespace

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale)
{
    // Written as a negated comparison so that NaN, which compares false with everything, also
    // takes the screen's scale, like zero, negative and infinite values.
    if (!(scale > 0) || !std::isfinite(scale))
        scale = UIScreen::mainScreen()->scale();
    ImageContext context;
    context.scale = scale;
    // Rounding up gives a partly covered pixel a whole one: 10.3 points at scale 2 is 20.6, so 21
    // pixels.
    const double width = std::ceil(size.width * scale);
    const double height = std::ceil(size.height * scale);
    if (std::isfinite(width) && std::isfinite(height) && width >= 1 && height >= 1
        && nv::imagecodecs::isAcceptableSize(static_cast<long>(width), static_cast<long>(height))) {
        context.surface = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                                     static_cast<int>(width), static_cast<int>(height));
        context.cr = cairo_create(context.surface);
        cairo_scale(context.cr, scale, scale);
    }
    contexts().push_back(context);
}

void UIGraphicsBeginImageContext(CGSize size)
{
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
}

cairo_t* UIGraphicsGetCurrentContext()
{
    ImageContext* context = current();
    return context ? context->cr : nullptr;
}

std::shared_ptr<const UIImage> UIGraphicsGetImageFromCurrentImageContext()
{
    ImageContext* context = current();
    if (!context)
        return nullptr;
    // Cairo may still hold pending drawing, so it is flushed before the pixel memory is read
    // directly.
    cairo_surface_flush(context->surface);
    const int width = cairo_image_surface_get_width(context->surface);
    const int height = cairo_image_surface_get_height(context->surface);
    const int stride = cairo_image_surface_get_stride(context->surface);
    const std::uint8_t* data = cairo_image_surface_get_data(context->surface);
    // The copy takes whole rows, padding included, so the stride stays valid for it and later
    // drawing cannot change the image.
    std::vector<std::uint8_t> pixels(data, data + static_cast<size_t>(stride) * static_cast<size_t>(height));
    if (cairo_image_surface_get_format(context->surface) == CAIRO_FORMAT_RGB24) {
        // The unused bits of an opaque bitmap are its alpha once it is an image.
        for (size_t at = 0; at + 4 <= pixels.size(); at += 4) {
            std::uint32_t pixel;
            std::memcpy(&pixel, &pixels[at], 4);
            // Working on the whole 32-bit word puts the mask on the alpha whatever the byte order:
            // 0x00336699 becomes 0xFF336699.
            pixel |= 0xFF000000u;
            std::memcpy(&pixels[at], &pixel, 4);
        }
    }
    auto image = UIImage::withPixels(width, height, stride, std::move(pixels), context->scale);
    return image ? *image : nullptr;
}

void UIGraphicsEndImageContext()
{
    auto& stack = contexts();
    if (stack.empty())
        return;
    if (stack.back().cr) {
        // The Cairo context holds its own reference to the surface, so both must be released to
        // free the bitmap.
        cairo_destroy(stack.back().cr);
        cairo_surface_destroy(stack.back().surface);
    }
    stack.pop_back();
}

void UIImageDrawInRect(const std::shared_ptr<const UIImage>& image, const CGRect& rect)
{
    cairo_t* cr = UIGraphicsGetCurrentContext();
    const bool finite = std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width)
        && std::isfinite(rect.size.height);
    if (!cr || !image || image->isEmpty() || !finite)
        return;
    nv::draw::drawImage(cr, image, rect);
}
