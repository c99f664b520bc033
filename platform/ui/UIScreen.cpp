/*
 * Answers size and scale from the device profile current at each call, through one shared instance
 * that stores no measurements itself.
 */
#include "platform/ui/UIScreen.h"

#include "platform/ui/DeviceProfile.h"

std::shared_ptr<UIScreen> UIScreen::mainScreen()
{
    static const std::shared_ptr<UIScreen> screen = objc::make<UIScreen>();
    return screen;
}

CGRect UIScreen::bounds() const
{
    CGSize size = nv::device::currentProfile().screenSize;
    return CGRectMake(0, 0, size.width, size.height);
}

CGFloat UIScreen::scale() const
{
    return nv::device::currentProfile().scale;
}

CGRect UIScreen::nativeBounds() const
{
    // For example, 320 by 480 points at scale 2 gives 640 by 960 pixels.
    auto profile = nv::device::currentProfile();
    return CGRectMake(0, 0, profile.screenSize.width * profile.scale, profile.screenSize.height * profile.scale);
}
