#pragma once
// The device: model, OS name and version, interface idiom and status bar height,
// from the current device profile; the battery's state and level from the device's
// battery status, while this process has battery monitoring on.

#include "platform/device/BatteryState.h"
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

    // Off until the process turns it on; without it the state is unknown and the
    // level -1.
    bool isBatteryMonitoringEnabled() const;
    void setBatteryMonitoringEnabled(bool enabled);
    UIDeviceBatteryState batteryState() const;
    // 0 to 1.
    float batteryLevel() const;
};
