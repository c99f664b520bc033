/*
 * Brings a device folder to the state a boot needs, and can be run again on an existing device:
 * folders already present are accepted, while the killall link is made anew on each run.
 */
#include "sim/device/DeviceLayout.h"

#include "platform/device/DataContainers.h"
#include "platform/device/DeviceDate.h"
#include "platform/device/ExtensionLoader.h"
#include "platform/device/PreferenceBundles.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/system/SystemLog.h"
#include "sim/device/DeviceRecords.h"

namespace nv::sim {
namespace {

namespace fs = std::filesystem;

// The programs folder must stay in this list, since the killall link is created inside it
// afterwards.
const std::string_view kFolders[] = {
    "/var/mobile/Library/Preferences",
    "/var/mobile/Library/AddressBook",
    "/var/mobile/Library/Device",
    "/var/mobile/Media/DCIM",
    "/var/mobile/Media/PhotoData",
    nv::device::kExtensionsFolder,
    nv::device::kPreferenceEntriesFolder,
    nv::device::kPreferenceBundlesFolder,
    "/var/log",
    kRunFolder,
    kDeviceProgramsFolder,
};

} // namespace

Result<void> layOutDevice(const fs::path& killallProgram)
{
    std::error_code ec;
    for (std::string_view folder : kFolders) {
        fs::create_directories(devicefs::resolve(folder), ec);
        if (ec)
            return Error{"cannot make " + devicefs::resolve(folder).string() + ": " + ec.message()};
    }
    if (auto container = nv::device::makeDataContainer("com.tencent.xin"); !container)
        return container.error();
    if (auto dated = nv::device::keepStartDate(); !dated)
        return dated.error();

    const fs::path killall = devicefs::resolve(std::string(kDeviceProgramsFolder) + "/killall");
    // Creating a symlink fails if the name exists, so the old link goes first. A failed removal
    // shows up as an error of the next call, which overwrites ec. The target is absolute because a
    // relative one would be resolved from the link's own folder.
    fs::remove(killall, ec);
    fs::create_symlink(fs::absolute(killallProgram), killall, ec);
    if (ec)
        return Error{"cannot link the device's killall at " + killall.string() + ": " + ec.message()};
    return {};
}

std::string devicePath()
{
    return devicefs::resolve(kDeviceProgramsFolder).string() + ":/usr/local/bin:/usr/bin:/bin";
}

} // namespace nv::sim
