// The notification registry file holding any bytes (another process may have left
// it half written, or anything else may have replaced it): appending an entry and
// removing it again must leave no more such entries than there were.

#include "model/NivoraDeliverable.h"
#include "model/MMNotificationCenter.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/system/DeviceFileSystem.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/support/DeviceFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Entries for that observer and name in the registry file; 0 when it cannot be read.
int entriesFor(const std::string& observer, const std::string& name)
{
    auto registry = nv::plist::readFile(MMNotificationCenter::kRegistryPath);
    if (!registry || !registry->array())
        return 0;
    int count = 0;
    for (const auto& value : *registry->array()) {
        const auto* entry = value.dictionary();
        const auto* entryObserver = entry ? entry->find("observer") : nullptr;
        const auto* entryName = entry ? entry->find("aName") : nullptr;
        if (entryObserver && entryName && entryObserver->string() && entryName->string()
            && *entryObserver->string() == observer && *entryName->string() == name)
            ++count;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NivoraSetDeliverable(NivoraDeliverable::shell);
    static const nv::test::DeviceFolder device;
    const auto registry = nv::devicefs::resolve(MMNotificationCenter::kRegistryPath);
    std::filesystem::create_directories(registry.parent_path());
    std::ofstream(registry, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    const std::string observer = "<SpringBoard: 0x1234>", name = "ORLO_LOCK_NOTI";
    const int before = entriesFor(observer, name);
    const nv::plist::Dictionary entry{{"observer", observer}, {"aSelector", "receivedLockNoti"}, {"aName", name}};
    auto& center = MMNotificationCenter::defaultCenter();
    center.addNotiObj(entry);
    center.removeNotiObj(entry);
    // Another copy's or an older entry may stay; the one added here must be gone.
    if (entriesFor(observer, name) > before)
        std::abort();
    return 0;
}
