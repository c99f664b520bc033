/*
 * Places a player's current picture in a layer's bounds and paints it with Cairo.
 * drawPlayerPicture computes the target rectangle from the gravity, clips to the bounds and then
 * picks one of two paths by the current matrix. An upright matrix allows a pixel-for-pixel copy of
 * just the visible part; a turned or mirrored one has the whole picture converted and leaves its
 * placing to Cairo. Both paths change the matrix and rely on the caller's save and restore.
 */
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

// The pixels are opaque: as RGB24 Cairo copies them instead of blending.
void paintFrame(cairo_t* cr, const VideoFrame& frame, double x, double y)
{
    // The surface reads the frame's pixels in place, so the caller must hold the frame while it is
    // painted.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        frame.pixels.get(), CAIRO_FORMAT_RGB24, frame.width, frame.height, frame.stride);
    cairo_set_source_surface(cr, surface, x, y);
    cairo_paint(cr);
    cairo_surface_destroy(surface);
}

// Upright: the picture is scaled by the decoder to the device pixels it covers and
// placed on whole device pixels, which makes drawing it a plain copy; only the part
// inside the clip is converted.
void drawUpright(cairo_t* cr, const AVPlayerItem& item, const CMTime& time, const CGRect& target)
{
    double left = target.origin.x;
    double top = target.origin.y;
    cairo_user_to_device(cr, &left, &top);
    double width = target.size.width;
    double height = target.size.height;
    cairo_user_to_device_distance(cr, &width, &height);
    const double originX = std::round(left);
    const double originY = std::round(top);
    const int fullWidth = devicePixels(width);
    const int fullHeight = devicePixels(height);

    double clipLeft, clipTop, clipRight, clipBottom;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    cairo_user_to_device(cr, &clipLeft, &clipTop);
    cairo_user_to_device(cr, &clipRight, &clipBottom);
    // The clip becomes pixel offsets inside the scaled picture, rounded outward so that partly
    // covered pixels are included. With originX 100, fullWidth 300 and a clip from 150.5 to 500,
    // the visible part runs from 50 to 300. Clamping before the cast keeps a huge clip from
    // overflowing int.
    const int visibleLeft = static_cast<int>(std::clamp(std::floor(clipLeft) - originX, 0.0, double(fullWidth)));
    const int visibleTop = static_cast<int>(std::clamp(std::floor(clipTop) - originY, 0.0, double(fullHeight)));
    const int visibleRight = static_cast<int>(std::clamp(std::ceil(clipRight) - originX, 0.0, double(fullWidth)));
    const int visibleBottom = static_cast<int>(std::clamp(std::ceil(clipBottom) - originY, 0.0, double(fullHeight)));
    if (visibleRight <= visibleLeft || visibleBottom <= visibleTop)
        return;

    const PictureWindow window{fullWidth, fullHeight,
        {visibleLeft, visibleTop, visibleRight - visibleLeft, visibleBottom - visibleTop}};
    auto frame = item.frameAt(time, window);
    if (!frame)
        return;
    // The origin is already in device pixels, so the user matrix must not apply again. The frame's
    // own left and top are added because it holds only a part of the picture.
    cairo_identity_matrix(cr);
    paintFrame(cr, **frame, originX + (*frame)->left, originY + (*frame)->top);
}

// Turned or mirrored by the drawing's transform: the whole picture at the device
// size it covers, placed by Cairo.
void drawTransformed(cairo_t* cr, const AVPlayerItem& item, const CMTime& time, const CGRect& target)
{
    double width = target.size.width;
    double height = target.size.height;
    cairo_user_to_device_distance(cr, &width, &height);
    auto frame = item.frameAt(time, PictureWindow::whole(devicePixels(width), devicePixels(height)));
    if (!frame)
        return;
    // The move comes before the scaling, so the origin stays in user units. Scaling by target size
    // over frame size makes the frame fill the target whatever its pixel count: 400 pixels for a
    // width of 200 scale by 0.5.
    cairo_translate(cr, target.origin.x, target.origin.y);
    cairo_scale(cr, target.size.width / (*frame)->width, target.size.height / (*frame)->height);
    paintFrame(cr, **frame, 0, 0);
}

} // namespace

CGRect videoRect(const AVLayerVideoGravity& gravity, CGSize picture, const CGRect& bounds)
{
    // An empty picture has no aspect ratio, and dividing by its size would fail, so it gets the
    // whole bounds.
    if (gravity == AVLayerVideoGravityResize || picture.width <= 0 || picture.height <= 0)
        return bounds;
    const double widthScale = bounds.size.width / picture.width;
    const double heightScale = bounds.size.height / picture.height;
    // A 1920x1080 picture in 400x400 bounds fits at 400x225, placed 87.5 down. Aspect fill takes
    // the larger scale and gives about 711x400, starting about 156 left of the bounds.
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

    // The clip crops the overflow of aspect fill, and drawUpright reads it back to find the
    // visible part.
    cairo_save(cr);
    cairo_rectangle(cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
    cairo_clip(cr);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // Without cross terms and with positive scales, the drawing is neither turned nor mirrored.
    if (matrix.xy == 0 && matrix.yx == 0 && matrix.xx > 0 && matrix.yy > 0)
        drawUpright(cr, item, time, target);
    else
        drawTransformed(cr, item, time, target);
    cairo_restore(cr);
}

} // namespace nv::media
