/*
 * Answers questions about the device by forwarding each to the current device profile or the
 * battery functions. The object keeps no values of its own, so each call asks again.
 */
#include "platform/ui/UIDevice.h"

#include "platform/device/Battery.h"

#include <cstdlib>

std::shared_ptr<UIDevice> UIDevice::currentDevice()
{
    // Created on the first call and then shared; the language runs this initialisation once, even
    // with concurrent first calls.
    static const std::shared_ptr<UIDevice> device = objc::make<UIDevice>();
    return device;
}

std::string UIDevice::model() const
{
    return nv::device::currentProfile().model;
}

std::string UIDevice::systemName() const
{
    return nv::device::currentProfile().systemName;
}

std::string UIDevice::systemVersion() const
{
    return nv::device::currentProfile().systemVersion;
}

double UIDevice::systemVersionNumber() const
{
    // Parsing stops at the first character that does not fit, so "15.4.1" gives 15.4; text without
    // a leading number gives 0.
    return std::strtod(systemVersion().c_str(), nullptr);
}

UIUserInterfaceIdiom UIDevice::userInterfaceIdiom() const
{
    return nv::device::currentProfile().idiom;
}

CGFloat UIDevice::statusBarHeight() const
{
    return nv::device::currentProfile().statusBarHeight;
}

bool UIDevice::isBatteryMonitoringEnabled() const
{
    return nv::device::batteryMonitoringEnabled();
}

void UIDevice::setBatteryMonitoringEnabled(bool enabled)
{
    nv::device::setBatteryMonitoringEnabled(enabled);
}

UIDeviceBatteryState UIDevice::batteryState() const
{
    return nv::device::batteryState();
}

float UIDevice::batteryLevel() const
{
    return nv::device::batteryLevel();
}
