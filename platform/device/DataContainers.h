#pragma once
// Applications' data containers: "/var/mobile/Containers/Data/Application/<id>/", each
// with a metadata file naming the application's bundle identifier and a
// "Documents/" folder. An application that has one lives in it (its home folder).

#include "platform/foundation/Result.h"

#include <optional>
#include <string>
#include <string_view>

namespace nv::device {

inline constexpr std::string_view kApplicationContainersFolder = "/var/mobile/Containers/Data/Application";
inline constexpr std::string_view kContainerMetadataFile = ".com.apple.mobile_container_manager.metadata.plist";
inline constexpr std::string_view kContainerIdentifierKey = "MCMMetadataIdentifier";

// The device path of the application's container, if it has one.
std::optional<std::string> dataContainer(std::string_view bundleIdentifier);

// The application's container, made (with a new random id, its metadata and
// "Documents/") when it has none.
Result<std::string> makeDataContainer(std::string_view bundleIdentifier);

} // namespace nv::device
