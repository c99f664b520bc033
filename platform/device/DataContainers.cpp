/*
 * Finds an application's container by scanning the container folders and comparing the bundle
 * identifier in each one's metadata, since the random folder names say nothing about the owner.
 * Making a container runs the same search first, so an application that already has one gets it
 * back.
 */
#include "platform/device/DataContainers.h"

#include "platform/system/DeviceFileSystem.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/foundation/UUID.h"

#include <filesystem>

namespace nv::device {
namespace {

namespace fs = std::filesystem;

bool belongsTo(const std::string& container, std::string_view bundleIdentifier)
{
    // Unreadable metadata, a value that is not a dictionary, or a missing or non-string identifier
    // all count as no match.
    auto metadata = plist::readFile(container + "/" + std::string(kContainerMetadataFile));
    const plist::Dictionary* dictionary = metadata ? metadata->dictionary() : nullptr;
    const plist::Value* identifier = dictionary ? dictionary->find(kContainerIdentifierKey) : nullptr;
    return identifier && identifier->string() && *identifier->string() == bundleIdentifier;
}

} // namespace

std::optional<std::string> dataContainer(std::string_view bundleIdentifier)
{
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(devicefs::resolve(kApplicationContainersFolder), ec)) {
        // Rebuilt from the device folder's name, because entry.path() is the resolved path and
        // callers expect a device path.
        std::string container = std::string(kApplicationContainersFolder) + "/" + entry.path().filename().string();
        if (entry.is_directory() && belongsTo(container, bundleIdentifier))
            return container;
    }
    return std::nullopt;
}

Result<std::string> makeDataContainer(std::string_view bundleIdentifier)
{
    if (auto existing = dataContainer(bundleIdentifier))
        return *existing;
    const std::string container = std::string(kApplicationContainersFolder) + "/" + uuid::randomString();
    std::error_code ec;
    fs::create_directories(devicefs::resolve(container + "/Documents"), ec);
    if (ec)
        return Error{"cannot make the data container " + container + ": " + ec.message()};
    plist::Dictionary metadata;
    metadata.set(kContainerIdentifierKey, std::string(bundleIdentifier));
    // This identifier is what later lets dataContainer() find the folder.
    if (auto written = plist::writeFile(container + "/" + std::string(kContainerMetadataFile), metadata); !written)
        return written.error();
    return container;
}

} // namespace nv::device
