#pragma once
// The device: model, OS name and version, interface idiom and status bar height,
// from the current device profile.

#include "platform/graphics/Geometry.h"
#include "platform/objc/NSObject.h"
#include "platform/ui/DeviceProfile.h"

#include <memory>
#include <string>

class UIDevice : public NSObject {
    NV_OBJC_CLASS(UIDevice, NSObject)
public:
    static std::shared_ptr<UIDevice> currentDevice();

    std::string model() const;
    std::string systemName() const;
    std::string systemVersion() const;
    // The OS version as a number, "15.0" → 15.0, for version checks.
    double systemVersionNumber() const;
    UIUserInterfaceIdiom userInterfaceIdiom() const;
    CGFloat statusBarHeight() const;
};
