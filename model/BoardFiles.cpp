#include "model/BoardFiles.h"

#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"
#include "platform/foundation/HomeDirectory.h"
#include "platform/foundation/PropertyListFile.h"

namespace nivora::boardfiles {

std::optional<std::string> slotFile(const ScreenSlot& slot)
{
    if (slot.code != UIBoardSlotWeChat)
        return std::string(slot.boardFile);
    switch (NivoraCurrentDeliverable()) {
    case NivoraDeliverable::panel: {
        std::string folder = UIToolManager::getWXPath();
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

std::optional<nv::plist::Dictionary> readDictionary(std::string_view devicePath)
{
    auto value = nv::plist::readFile(devicePath);
    if (!value || !value->dictionary())
        return std::nullopt;
    return std::move(*value->dictionary());
}

std::optional<nv::plist::Array> readArray(std::string_view devicePath)
{
    auto value = nv::plist::readFile(devicePath);
    if (!value || !value->array())
        return std::nullopt;
    return std::move(*value->array());
}

} // namespace nivora::boardfiles
