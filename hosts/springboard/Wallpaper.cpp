/*
 * Keeps one wallpaper picture and passes it to the image views that show it. A picture enters
 * through the manager's long method, which forwards it to the configuration the manager owns; the
 * configuration stores it and updates its registered views. The free functions at the end draw a
 * starting picture with cairo and send a picture into that same path.
 */
#include "hosts/springboard/Wallpaper.h"

#include "platform/ui/UIGraphicsImageContext.h"
#include "platform/ui/UIScreen.h"

#include <cairo.h>

void SBFWallpaperConfiguration::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::setWallpaperImage, [](objc::Object* self, SEL, sel::WallpaperImage image) {
        auto* configuration = static_cast<SBFWallpaperConfiguration*>(self);
        configuration->m_image = image;
        // The picture is stored before this loop, so a view added later gets the same one as the
        // views updated here.
        for (const auto& view : configuration->m_views)
            view->setImage(image);
    });
}

void SBFWallpaperConfiguration::addImageView(std::shared_ptr<UIImageView> view)
{
    // Gives the new view the current picture at once; without this it would stay without it until
    // the next change.
    view->setImage(m_image);
    m_views.push_back(std::move(view));
}

SBFWallpaperConfigurationManager::SBFWallpaperConfigurationManager()
    : m_configuration(objc::make<SBFWallpaperConfiguration>())
{
}

void SBFWallpaperConfigurationManager::registerMethods(objc::Class* cls)
{
    cls->addMethod(
        sel::setWallpaperImage_originalImage_thumbnailData_imageHashData_wallpaperOptions_forVariants_options_wallpaperMode_isMigrating,
        [](objc::Object* self, SEL, sel::WallpaperImage image, sel::WallpaperImage, id, id, id, long, id, long, bool) {
            // Just the first image travels on; the original image, variants, options and mode are
            // accepted to match the selector and then ignored.
            objc::send(static_cast<SBFWallpaperConfigurationManager*>(self)->m_configuration, sel::setWallpaperImage,
                       image);
        });
}

namespace nv::shell {

namespace {
constexpr long kHomeAndLockVariants = 3;
}

sel::WallpaperImage defaultWallpaper()
{
    const CGSize size = UIScreen::mainScreen()->bounds().size;
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(width, height), false, 1);
    cairo_t* cr = UIGraphicsGetCurrentContext();
    // The gradient line ends at 30% of the width, not straight below its start, so the colour
    // bands tilt: on a 400 by 800 screen it runs from (0, 0) to (120, 800).
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, width * 0.3, height);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.10, 0.16, 0.42);
    cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.42, 0.27, 0.62);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.93, 0.52, 0.47);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // A soft glow low on the screen, as of a sun under the horizon.
    cairo_pattern_t* glow = cairo_pattern_create_radial(width * 0.7, height * 0.82, 0, width * 0.7, height * 0.82, width * 0.8);
    // Both stops have the same colour and differ in alpha, so the glow fades out without an edge.
    // On a 400 by 800 screen its centre is (280, 656) and its radius 320.
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.85, 0.6, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.6, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    // The image has to be taken while the context is still current, so this comes before the
    // context is ended.
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

void setWallpaper(const id& manager, sel::WallpaperImage image)
{
    objc::send(
        manager,
        sel::setWallpaperImage_originalImage_thumbnailData_imageHashData_wallpaperOptions_forVariants_options_wallpaperMode_isMigrating,
        image, image, id(), id(), id(), kHomeAndLockVariants, id(), 0L, false);
}

} // namespace nv::shell
