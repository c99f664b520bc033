#pragma once
// The wallpaper: the configuration manager that sets it, the configuration that
// keeps it, the picture the shell starts with, and the views that show it (behind
// the home screen and behind the lock screen).

#include "hosts/springboard/ShellSelectors.h"
#include "platform/objc/NSObject.h"
#include "platform/ui/UIImageView.h"

#include <memory>
#include <vector>

class SBFWallpaperConfiguration : public NSObject {
    NV_OBJC_CLASS(SBFWallpaperConfiguration, NSObject)
public:
    static void registerMethods(objc::Class* cls);

    const sel::WallpaperImage& wallpaperImage() const { return m_image; }
    // Views that show the configuration's picture from now on.
    void addImageView(std::shared_ptr<UIImageView> view);

private:
    sel::WallpaperImage m_image;
    std::vector<std::shared_ptr<UIImageView>> m_views;
};

class SBFWallpaperConfigurationManager : public NSObject {
    NV_OBJC_CLASS(SBFWallpaperConfigurationManager, NSObject)
public:
    static void registerMethods(objc::Class* cls);
    SBFWallpaperConfigurationManager();

    const std::shared_ptr<SBFWallpaperConfiguration>& configuration() const { return m_configuration; }

private:
    std::shared_ptr<SBFWallpaperConfiguration> m_configuration;
};

namespace nv::shell {

// The picture a new device shows: a dusk gradient the size of the screen.
sel::WallpaperImage defaultWallpaper();

// Sets the wallpaper as the phone's settings do, through the manager's long method
// (both the home and the lock screen's variants).
void setWallpaper(const id& manager, sel::WallpaperImage image);

} // namespace nv::shell
