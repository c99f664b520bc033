#pragma once
// Where the board store keeps its files, and reading them the store's silent way.

#include "model/ScreenSlots.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListFile.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace nivora::boardfiles {

// The slot files are in the slot table (model/ScreenSlots.h).
inline constexpr std::string_view kTemplateLibrary = "/var/mobile/Library/Preferences/nivoramodel";
inline constexpr std::string_view kContactBoards = "/var/mobile/Library/Preferences/callmodels.plist";
inline constexpr std::string_view kIncomingList = "call_in";
inline constexpr std::string_view kOutgoingList = "call_out";

// Where applications keep their data containers, and what identifies one.
inline constexpr std::string_view kContainersFolder = "/var/mobile/Containers/Data/Application/";
inline constexpr std::string_view kContainerMetadata = ".com.apple.mobile_container_manager.metadata.plist";
inline constexpr std::string_view kContainerIdentifierKey = "MCMMetadataIdentifier";
inline constexpr std::string_view kWeChatIdentifier = "com.tencent.xin";

// The slot's file as this deliverable reads and writes it: the table's file, except
// for the messaging-app slot, which the panel finds in the messaging app's container
// (nullopt when the app is not installed) and the messaging-app extension in its own
// home folder.
std::optional<std::string> slotFile(const ScreenSlot& slot);

// The file's content as it is now; nullptr when the file is missing or unreadable.
// Read through a cache of the parsed file per path, which one stat() checks against
// the file at every call, so an unchanged file (a large template library, a slot
// file read at every layout) is not read again, and a write by any process is seen
// by the very next call.
std::shared_ptr<const nv::plist::Value> readCachedFile(std::string_view devicePath);

// A read-change-write cycle of the file under its lock (nv::plist::updateFile, with
// `durability` as there) through the same cache: an unchanged file is not read
// again, and what is written is what the next read returns without reading it back.
nv::Result<void> updateCachedFile(std::string_view devicePath,
                                  const std::function<nv::plist::Change(std::optional<nv::plist::Value>& content)>& change,
                                  nv::files::Durability durability);

} // namespace nivora::boardfiles
