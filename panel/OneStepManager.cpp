/*
 * Builds boards holding one full-screen video and stores them. The numbered overload branches on
 * the slot: the call slot only writes settings, while slots 0 to 4 get a board from oneVideoBoard
 * that goes to the library, then to the slot, and last raises the refresh flag. The contact
 * overload builds the same kind of board but names it after the contact and hands it over
 * directly. No state is kept here; what persists goes through MMLocalSettingManager and
 * UIToolManager.
 */
#include "panel/OneStepManager.h"

#include "model/MMLocalSettingManager.h"
#include "model/UIToolManager.h"
#include "platform/foundation/Text.h"
#include "platform/ui/UIScreen.h"

namespace {

// A one-step board is see-through wherever its video does not cover it.
constexpr const char* kTransparent = "255.0,255.0,255.0,0";

// The counter (also the boards' name prefix) of each slot 0 to 4.
std::optional<std::string_view> counterKey(long type)
{
    // The call slot and unknown values have no counter; the empty answer makes createBoardModel
    // stop before it builds or stores a board.
    switch (type) {
    case UIBoardSlotHome:
        return MMSettingKey::homeScreenVideoCount;
    case UIBoardSlotLock:
        return MMSettingKey::lockScreenVideoCount;
    case UIBoardSlotControlCenter:
        return MMSettingKey::controlCenterVideoCount;
    case UIBoardSlotSettings:
        return MMSettingKey::settingsVideoCount;
    case UIBoardSlotWeChat:
        return MMSettingKey::weChatVideoCount;
    default:
        return std::nullopt;
    }
}

} // namespace

OneStepManager& OneStepManager::shared()
{
    static OneStepManager manager;
    return manager;
}

std::shared_ptr<UIBoardModel> OneStepManager::oneVideoBoard(std::string name, const std::optional<std::string>& videoUrl,
                                                            const std::string& volume)
{
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    auto item = std::make_shared<UIBoardItemModel>();
    item->name = std::string(kUIBoardItemKindVideo);
    item->uuid = UIToolManager::getUUID();
    item->x = "0";
    item->y = "0";
    // Geometry is kept as text with one decimal: a width of 390 becomes "390.0".
    item->w = nv::text::format("%.1lf", screen.width);
    item->h = nv::text::format("%.1lf", screen.height);
    item->alpha = "1";
    item->backgroundColorStr = kTransparent;
    item->videoUrl = videoUrl;
    item->haveVolume = volume;

    auto board = std::make_shared<UIBoardModel>();
    board->name = std::move(name);
    // The board gets an identifier of its own, separate from its item's.
    board->uuid = UIToolManager::getUUID();
    board->alpha = "1.0";
    board->backgroundColorStr = kTransparent;
    board->items = {item};
    return board;
}

void OneStepManager::createBoardModel(const std::optional<std::string>& videoUrl, const std::string& volume, long type,
                                      bool isIncomming)
{
    auto& settings = MMLocalSettingManager::shared();
    if (type == UIBoardSlotCall) {
        // Settings hold plain text here, so a missing URL is written as the empty string and
        // replaces the earlier one.
        const std::string url = videoUrl.value_or("");
        settings.saveValue(url, std::string(isIncomming ? MMSettingKey::incomingCallUrl : MMSettingKey::outgoingCallUrl));
        settings.saveValue(volume,
                           std::string(isIncomming ? MMSettingKey::incomingCallVolume : MMSettingKey::outgoingCallVolume));
        return;
    }
    const auto prefix = counterKey(type);
    if (!prefix)
        return;
    const std::int64_t number = settings.nextCountForKey(*prefix);
    // The name joins the slot's prefix and the new number: prefix P with number 3 gives "P:3".
    auto board = oneVideoBoard(nv::text::format("%s:%lld", std::string(*prefix).c_str(), static_cast<long long>(number)),
                               videoUrl, volume);
    UIToolManager::updateUIBoardModel(*board);
    UIToolManager::applyUIBoardModel(*board, type);
    // The flag goes up only after the board is stored and applied, so a reader that sees it finds
    // the new board. The cast is in range because other types returned above.
    settings.saveValue(std::string("1"), std::string(nivora::screenSlot(static_cast<UIBoardSlotCode>(type)).needRefreshKey));
}

void OneStepManager::createBoardModel(const std::optional<std::string>& videoUrl, const std::string& volume,
                                      const std::string& contact, bool isInComming)
{
    // The board's name is what carries the contact to saveModelForContact; nothing else in the
    // call identifies it.
    UIToolManager::saveModelForContact(*oneVideoBoard(contact, videoUrl, volume), isInComming);
}
