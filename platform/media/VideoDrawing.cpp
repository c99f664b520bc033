#include "platform/media/VideoDrawing.h"

#include <algorithm>
#include <cmath>

const char* const AVLayerVideoGravityResizeAspect = "AVLayerVideoGravityResizeAspect";
const char* const AVLayerVideoGravityResizeAspectFill = "AVLayerVideoGravityResizeAspectFill";
const char* const AVLayerVideoGravityResize = "AVLayerVideoGravityResize";

namespace nv::media {
namespace {

// Pictures are never converted larger than this on a side, whatever the zoom.
constexpr int kMaximumPixels = 8192;

int devicePixels(double length)
{
    return std::clamp(static_cast<int>(std::lround(std::fabs(length))), 1, kMaximumPixels);
}

} // namespace

CGRect videoRect(const AVLayerVideoGravity& gravity, CGSize picture, const CGRect& bounds)
{
    if (gravity == AVLayerVideoGravityResize || picture.width <= 0 || picture.height <= 0)
        return bounds;
    const double widthScale = bounds.size.width / picture.width;
    const double heightScale = bounds.size.height / picture.height;
    const double scale = gravity == AVLayerVideoGravityResizeAspectFill ? std::max(widthScale, heightScale)
                                                                       : std::min(widthScale, heightScale);
    const CGSize size{picture.width * scale, picture.height * scale};
    return {{bounds.origin.x + (bounds.size.width - size.width) / 2, bounds.origin.y + (bounds.size.height - size.height) / 2},
        size};
}

void drawPlayerPicture(cairo_t* cr, const CGRect& bounds, const AVLayerVideoGravity& gravity, const AVPlayer* player)
{
    if (!player || !player->currentItem() || bounds.size.width <= 0 || bounds.size.height <= 0)
        return;
    const AVPlayerItem& item = *player->currentItem();
    const CMTime time = player->currentTime();
    if (!CMTIME_IS_VALID(time) || item.presentationWidth() <= 0)
        return;
    const CGRect target = videoRect(gravity, {double(item.presentationWidth()), double(item.presentationHeight())}, bounds);

    double deviceWidth = target.size.width;
    double deviceHeight = target.size.height;
    cairo_user_to_device_distance(cr, &deviceWidth, &deviceHeight);
    const int width = devicePixels(deviceWidth);
    const int height = devicePixels(deviceHeight);
    auto frame = item.frameAt(time, width, height);
    if (!frame)
        return;
    const VideoFrame& picture = **frame;

    // The pixels are opaque: as RGB24 Cairo copies them instead of blending.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        picture.pixels.get(), CAIRO_FORMAT_RGB24, picture.width, picture.height, picture.stride);
    cairo_save(cr);
    cairo_rectangle(cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
    cairo_clip(cr);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    if (matrix.xy == 0 && matrix.yx == 0 && matrix.xx > 0 && matrix.yy > 0) {
        // Upright: place the pixels 1:1 on whole device pixels, which is a plain copy.
        double x = target.origin.x;
        double y = target.origin.y;
        cairo_user_to_device(cr, &x, &y);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, surface, std::round(x), std::round(y));
    } else {
        cairo_translate(cr, target.origin.x, target.origin.y);
        cairo_scale(cr, target.size.width / picture.width, target.size.height / picture.height);
        cairo_set_source_surface(cr, surface, 0, 0);
    }
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

} // namespace nv::media
