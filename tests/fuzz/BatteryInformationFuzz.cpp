// The battery as the shell learns of it: the device's battery file (any text, as the
// simulator, a test or a person may have left it) read into a status, and the
// battery-information dictionary built from it or read from any property list, as
// the charging animation reads it. The first byte chooses: 0 for the battery file,
// anything else for a property list. A status read from the file and written back
// reads again as the same status, and the dictionary built from it reads as its
// level and its charger's current and description.

#include "extras/BatteryInformation.h"
#include "platform/device/Battery.h"
#include "platform/foundation/PropertyListSerialization.h"
#include "platform/system/DeviceFileSystem.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/support/DeviceFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>

namespace {

bool sameStatus(const nv::device::BatteryStatus& a, const nv::device::BatteryStatus& b)
{
    if (a.state != b.state || a.level != b.level || a.adapter.has_value() != b.adapter.has_value())
        return false;
    return !a.adapter
        || (a.adapter->current == b.adapter->current && a.adapter->description == b.adapter->description
            && a.adapter->isWireless == b.adapter->isWireless && a.adapter->watts == b.adapter->watts);
}

void readBatteryFile(std::span<const std::uint8_t> bytes)
{
    const auto file = nv::devicefs::resolve(nv::device::kBatteryPath);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    const auto status = nv::device::readBatteryStatus();
    if (nv::device::writeBatteryStatus(status) && !sameStatus(nv::device::readBatteryStatus(), status))
        std::abort();

    const auto read = nivora::extras::readBatteryInformation(nv::device::batteryInformation(status));
    if (read.capacity != status.level || read.current != (status.adapter ? status.adapter->current : 0)
        || read.adapterDescription != (status.adapter ? std::optional(status.adapter->description) : std::nullopt))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const nv::test::DeviceFolder device;
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    if (data[0] == 0) {
        readBatteryFile(bytes);
        return 0;
    }
    auto value = nv::plist::parse(bytes);
    if (value && value->dictionary())
        nivora::extras::readBatteryInformation(*value->dictionary());
    return 0;
}
