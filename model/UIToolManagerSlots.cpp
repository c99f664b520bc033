#include "model/BoardFiles.h"
#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/foundation/SystemLog.h"
#include "platform/foundation/Text.h"

namespace {

namespace boardfiles = nivora::boardfiles;

std::shared_ptr<UIBoardModel> slotBoard(const std::optional<nv::plist::Dictionary>& stored)
{
    if (!stored)
        return std::make_shared<UIBoardModel>();
    auto board = UIToolManager::dicToboardModel(&*stored);
    return board->isValid() ? board : std::make_shared<UIBoardModel>();
}

std::shared_ptr<UIBoardModel> slotBoard(std::string_view path)
{
    return slotBoard(boardfiles::readDictionary(path));
}

} // namespace

void UIToolManager::applyUIBoardModel(const UIBoardModel& board, long type)
{
    if (type < UIBoardSlotAll || type > UIBoardSlotCall)
        return;
    std::optional<std::string> weChatPath;
    if (type == UIBoardSlotAll || type == UIBoardSlotWeChat) {
        weChatPath = boardfiles::weChatSlotPath();
        if (type == UIBoardSlotWeChat && NivoraCurrentDeliverable() == NivoraDeliverable::panel)
            nv::syslog::write(nv::text::format("********%s********", getWXPath().c_str()));
    }
    const std::optional<std::string> paths[] = {
        std::string(boardfiles::kHomeSlot),     std::string(boardfiles::kLockSlot),
        std::string(boardfiles::kControlCenterSlot), std::string(boardfiles::kSettingsSlot),
        weChatPath,                             std::string(boardfiles::kCallSlot),
    };
    const nv::plist::Value stored = boardModelToDic(board);
    for (long code = UIBoardSlotHome; code <= UIBoardSlotCall; ++code) {
        if ((type == UIBoardSlotAll || type == code) && paths[code])
            (void)nv::plist::writeFile(*paths[code], stored);
    }
}

std::shared_ptr<UIBoardModel> UIToolManager::getHomeModel() { return slotBoard(boardfiles::kHomeSlot); }
std::shared_ptr<UIBoardModel> UIToolManager::getLockModel() { return slotBoard(boardfiles::kLockSlot); }
std::shared_ptr<UIBoardModel> UIToolManager::getCCModel() { return slotBoard(boardfiles::kControlCenterSlot); }
std::shared_ptr<UIBoardModel> UIToolManager::getPSModel() { return slotBoard(boardfiles::kSettingsSlot); }
std::shared_ptr<UIBoardModel> UIToolManager::getCallModel() { return slotBoard(boardfiles::kCallSlot); }

std::shared_ptr<UIBoardModel> UIToolManager::getWXModel()
{
    const auto path = boardfiles::weChatSlotPath();
    if (!path)
        return std::make_shared<UIBoardModel>();
    const auto stored = boardfiles::readDictionary(*path);
    if (NivoraCurrentDeliverable() == NivoraDeliverable::chat) {
        nv::syslog::write(nv::text::format("********path:%s********", path->c_str()));
        const std::string read = stored ? nv::plist::description(*stored) : "(null)";
        nv::syslog::write(nv::text::format("********dic:%s********", read.c_str()));
    }
    return slotBoard(stored);
}

std::string UIToolManager::getWXPath()
{
    const std::string folder(boardfiles::kContainersFolder);
    for (const std::string& entry : nv::files::listFolder(folder).valueOr({})) {
        const std::string container = folder + entry;
        const auto metadata = boardfiles::readDictionary(container + "/" + std::string(boardfiles::kContainerMetadata));
        if (!metadata)
            continue;
        const nv::plist::Value* identifier = metadata->find(boardfiles::kContainerIdentifierKey);
        if (identifier && nv::plist::description(*identifier) == boardfiles::kWeChatIdentifier)
            return container + "/Documents";
    }
    return "";
}
