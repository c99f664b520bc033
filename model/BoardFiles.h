#pragma once
// Where the board store keeps its files, and reading them the store's silent way.

#include "platform/foundation/PropertyList.h"

#include <optional>
#include <string>
#include <string_view>

namespace nivora::boardfiles {

inline constexpr std::string_view kTemplateLibrary = "/var/mobile/Library/Preferences/nivoramodel";
inline constexpr std::string_view kHomeSlot = "/var/mobile/Library/Preferences/homemodel";
inline constexpr std::string_view kLockSlot = "/var/mobile/Library/Preferences/lockmodel";
inline constexpr std::string_view kControlCenterSlot = "/var/mobile/Library/Preferences/ccmodel";
inline constexpr std::string_view kSettingsSlot = "/var/mobile/Library/Preferences/psmodel";
inline constexpr std::string_view kCallSlot = "/var/mobile/Library/Preferences/callmodel";
// The messaging-app slot as the extensions outside the messaging app see it.
inline constexpr std::string_view kSharedWeChatSlot = "/var/mobile/Library/Preferences/wxmodel";
inline constexpr std::string_view kContactBoards = "/var/mobile/Library/Preferences/callmodels.plist";
inline constexpr std::string_view kIncomingList = "call_in";
inline constexpr std::string_view kOutgoingList = "call_out";

// Where applications keep their data containers, and what identifies one.
inline constexpr std::string_view kContainersFolder = "/var/mobile/Containers/Data/Application/";
inline constexpr std::string_view kContainerMetadata = ".com.apple.mobile_container_manager.metadata.plist";
inline constexpr std::string_view kContainerIdentifierKey = "MCMMetadataIdentifier";
inline constexpr std::string_view kWeChatIdentifier = "com.tencent.xin";

// The messaging-app slot file of this deliverable; nullopt when the panel finds no
// messaging app.
std::optional<std::string> weChatSlotPath();

// The file's top-level dictionary or array; nullopt when the file is missing,
// unreadable or holds something else.
std::optional<nv::plist::Dictionary> readDictionary(std::string_view devicePath);
std::optional<nv::plist::Array> readArray(std::string_view devicePath);

} // namespace nivora::boardfiles
