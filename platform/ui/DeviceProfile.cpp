/*
 * Keeps one process-wide device profile, which starts as the phone and is read and replaced as a
 * whole under a mutex.
 */
#include "platform/ui/DeviceProfile.h"

#include <mutex>

namespace nv::device {
namespace {

std::mutex& profileLock()
{
    static std::mutex lock;
    return lock;
}

// Hold profileLock() for as long as the returned reference is in use.
DeviceProfile& storedProfile()
{
    static DeviceProfile profile = phoneProfile();
    return profile;
}

} // namespace

DeviceProfile phoneProfile()
{
    return {"iphone", "iPhone", "iOS", "15.0", UIUserInterfaceIdiom::Phone, {390, 844}, 3, 47};
}

DeviceProfile padProfile()
{
    return {"ipad", "iPad", "iOS", "15.0", UIUserInterfaceIdiom::Pad, {820, 1180}, 2, 24};
}

Result<DeviceProfile> profileNamed(std::string_view name)
{
    if (name == "iphone")
        return phoneProfile();
    if (name == "ipad")
        return padProfile();
    return Error{"unknown device profile \"" + std::string(name) + "\" (known: iphone, ipad)"};
}

DeviceProfile currentProfile()
{
    // The return value is copied while the guard is still held, so a caller's profile doesn't
    // change under a later setCurrentProfile.
    std::lock_guard guard(profileLock());
    return storedProfile();
}

void setCurrentProfile(const DeviceProfile& profile)
{
    std::lock_guard guard(profileLock());
    storedProfile() = profile;
}

} // namespace nv::device
