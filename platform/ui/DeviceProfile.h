#pragma once
// The simulated device's fixed traits: the screen in points and its scale, the
// model and the OS version, the status bar. UIScreen and UIDevice answer from the
// current profile; the default is a 390 × 844 point phone at scale 3 running OS 15.

#include "platform/foundation/Result.h"
#include "platform/graphics/Geometry.h"

#include <string>
#include <string_view>

enum class UIUserInterfaceIdiom : long { Unspecified = -1, Phone = 0, Pad = 1 };

namespace nv::device {

struct DeviceProfile {
    std::string name;           // profile name: "iphone", "ipad"
    std::string model;          // "iPhone", "iPad"
    std::string systemName;     // "iOS"
    std::string systemVersion;  // "15.0"
    UIUserInterfaceIdiom idiom = UIUserInterfaceIdiom::Phone;
    CGSize screenSize;          // portrait, in points
    CGFloat scale = 1;          // pixels per point
    CGFloat statusBarHeight = 0;
};

DeviceProfile phoneProfile();
DeviceProfile padProfile();

// The profile of that name ("iphone" or "ipad"); an error naming the known ones otherwise.
Result<DeviceProfile> profileNamed(std::string_view name);

DeviceProfile currentProfile();
// Replaces the process's profile. Call before the first screen or device query;
// views made earlier keep the sizes they were given.
void setCurrentProfile(const DeviceProfile& profile);

} // namespace nv::device
