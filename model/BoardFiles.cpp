/*
 * Resolves the file behind a screen slot, and sends reads and updates of property-list files
 * through one cache object per path. Both public functions take that object from the same map, so
 * an update and a later read of a path meet in the same cache.
 */
#include "model/BoardFiles.h"

#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"
#include "platform/foundation/HomeDirectory.h"
#include "platform/foundation/PropertyListCachedFile.h"

#include <map>
#include <mutex>

namespace nivora::boardfiles {

std::optional<std::string> slotFile(const ScreenSlot& slot)
{
    // The other slots return before the deliverable is asked for, so they resolve even when none
    // was named yet.
    if (slot.code != UIBoardSlotWeChat)
        return std::string(slot.boardFile);
    switch (NivoraCurrentDeliverable()) {
    case NivoraDeliverable::panel: {
        std::string folder = UIToolManager::getWXPath();
        // Without this check an empty folder would give "/wxmodel", a file at the root.
        if (folder.empty())
            return std::nullopt;
        return folder + "/wxmodel";
    }
    case NivoraDeliverable::chat:
        return NSHomeDirectory() + "/Documents/wxmodel";
    default:
        return std::string(slot.boardFile);
    }
}

namespace {

// The cache of the file at the device path, made at its first use.
nv::plist::CachedFile& cachedFile(std::string_view devicePath)
{
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<nv::plist::CachedFile>, std::less<>> files;
    std::lock_guard lock(mutex);
    auto it = files.find(devicePath);
    if (it == files.end())
        it = files.emplace(std::string(devicePath), std::make_unique<nv::plist::CachedFile>(std::string(devicePath))).first;
    // The reference outlives the lock: map nodes do not move when others are inserted, and no
    // entry is erased.
    return *it->second;
}

} // namespace

std::shared_ptr<const nv::plist::Value> readCachedFile(std::string_view devicePath)
{
    return cachedFile(devicePath).current();
}

nv::Result<void> updateCachedFile(std::string_view devicePath,
                                  const std::function<nv::plist::Change(std::optional<nv::plist::Value>& content)>& change,
                                  nv::files::Durability durability)
{
    return cachedFile(devicePath).update(change, durability);
}

} // namespace nivora::boardfiles
