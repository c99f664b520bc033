/*
 * Writes and reads the one board held for each screen slot, and finds the messaging app's
 * documents folder. A slot code is mapped to a slot and then to a file path, and either step may
 * come up empty. Reads go through the cache, and the result is replaced by the empty board unless
 * it is valid, so callers get a board object in every case. Writes go straight to the slot files,
 * one or all of them.
 */
#include "model/BoardFiles.h"
#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/system/SystemLog.h"
#include "platform/foundation/Text.h"

namespace {

namespace boardfiles = nivora::boardfiles;
using nivora::ScreenSlot;

// A stored board without a uuid reads it as "(null)", six units long, and so fails the check. The
// fresh board returned then carries none of the stored fields or items.
std::shared_ptr<UIBoardModel> slotBoard(const nv::plist::Dictionary* stored)
{
    if (!stored)
        return std::make_shared<UIBoardModel>();
    auto board = UIToolManager::dicToboardModel(stored);
    return board->isValid() ? board : std::make_shared<UIBoardModel>();
}

// The messaging-app extension says where it looked and what it found.
void logWeChatRead(const std::string& path, const nv::plist::Dictionary* stored)
{
    nv::syslog::write(nv::text::format("********path:%s********", path.c_str()));
    const std::string read = stored ? nv::plist::description(*stored) : "(null)";
    nv::syslog::write(nv::text::format("********dic:%s********", read.c_str()));
}

} // namespace

void UIToolManager::applyUIBoardModel(const UIBoardModel& board, long type)
{
    // Leaves before the logging and the conversion when the code names no slot.
    if (type != UIBoardSlotAll && !nivora::screenSlotForCode(type))
        return;
    // Asked before anything is written, as the messaging-app slot depends on it.
    const NivoraDeliverable deliverable = NivoraCurrentDeliverable();
    if (type == UIBoardSlotWeChat && deliverable == NivoraDeliverable::panel)
        nv::syslog::write(nv::text::format("********%s********", getWXPath().c_str()));
    const nv::plist::Value stored = boardModelToDic(board);
    // One loop serves both cases: a single code matches its own slot, and the all-slots code skips
    // none.
    for (const ScreenSlot& slot : nivora::kScreenSlots) {
        if (type != UIBoardSlotAll && type != slot.code)
            continue;
        // A slot without a path is passed over, and a failed write does not stop the slots after
        // it.
        if (const auto path = boardfiles::slotFile(slot))
            (void)nv::plist::writeFile(*path, stored, nv::files::Durability::Durable);
    }
}

std::shared_ptr<UIBoardModel> UIToolManager::getModelForSlot(long code)
{
    const ScreenSlot* slot = nivora::screenSlotForCode(code);
    // An unknown code has no slot and therefore no path, so one check below covers both cases.
    const auto path = slot ? boardfiles::slotFile(*slot) : std::nullopt;
    if (!path)
        return std::make_shared<UIBoardModel>();
    const auto file = boardfiles::readCachedFile(*path);
    // Points into the file value, which must stay in scope until the board has been built.
    const nv::plist::Dictionary* stored = file ? file->dictionary() : nullptr;
    // Logs the dictionary before the validity check, so a rejected board still shows up in the
    // log.
    if (code == UIBoardSlotWeChat && NivoraCurrentDeliverable() == NivoraDeliverable::chat)
        logWeChatRead(*path, stored);
    return slotBoard(stored);
}

std::shared_ptr<UIBoardModel> UIToolManager::getHomeModel() { return getModelForSlot(UIBoardSlotHome); }
std::shared_ptr<UIBoardModel> UIToolManager::getLockModel() { return getModelForSlot(UIBoardSlotLock); }
std::shared_ptr<UIBoardModel> UIToolManager::getCCModel() { return getModelForSlot(UIBoardSlotControlCenter); }
std::shared_ptr<UIBoardModel> UIToolManager::getPSModel() { return getModelForSlot(UIBoardSlotSettings); }
std::shared_ptr<UIBoardModel> UIToolManager::getWXModel() { return getModelForSlot(UIBoardSlotWeChat); }
std::shared_ptr<UIBoardModel> UIToolManager::getCallModel() { return getModelForSlot(UIBoardSlotCall); }

std::string UIToolManager::getWXPath()
{
    const std::string folder(boardfiles::kContainersFolder);
    // A folder that cannot be listed counts as empty and leads to the "" at the end. The name is
    // appended without a separator, so the folder constant has to end in one.
    for (const std::string& entry : nv::files::listFolder(folder).valueOr({})) {
        const std::string container = folder + entry;
        const auto file = boardfiles::readCachedFile(container + "/" + std::string(boardfiles::kContainerMetadata));
        const nv::plist::Dictionary* metadata = file ? file->dictionary() : nullptr;
        // A container whose metadata is missing or unreadable is skipped, and the search goes on.
        if (!metadata)
            continue;
        const nv::plist::Value* identifier = metadata->find(boardfiles::kContainerIdentifierKey);
        // Compares the value's text form, and the first match ends the search.
        if (identifier && nv::plist::description(*identifier) == boardfiles::kWeChatIdentifier)
            return container + "/Documents";
    }
    return "";
}
