// slots show SLOT | apply UUID SLOT | clear SLOT

#include "model/BoardFiles.h"
#include "model/MMLocalSettingManager.h"
#include "model/UIToolManager.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListSerialization.h"
#include "platform/foundation/Text.h"
#include "sim/nivoractl/BoardLookup.h"
#include "sim/nivoractl/CommandGroup.h"
#include "sim/nivoractl/SlotNames.h"

#include <iostream>

namespace nivoractl {
namespace {

namespace boardfiles = nivora::boardfiles;

using nivora::ScreenSlot;

std::vector<const ScreenSlot*> singleSlots(long code)
{
    std::vector<const ScreenSlot*> slots;
    for (const ScreenSlot& slot : nivora::kScreenSlots)
        if (code == UIBoardSlotAll || code == slot.code)
            slots.push_back(&slot);
    return slots;
}

// Applying to the messaging app alone needs the app; for every slot it is skipped
// with a note, as the panel skips it.
void checkMessagingApp(long code, std::string_view command)
{
    if ((code == UIBoardSlotWeChat || code == UIBoardSlotAll) && !boardfiles::slotFile(nivora::screenSlot(UIBoardSlotWeChat))) {
        if (code == UIBoardSlotWeChat)
            throw CommandError(std::string(command) + ": the messaging app is not installed (no data container of "
                               + std::string(boardfiles::kWeChatIdentifier) + ")");
        std::cerr << "nivoractl: the messaging app is not installed; its slot is left out\n";
    }
}

void writeBoard(const UIBoardModel& board, long code)
{
    UIToolManager::applyUIBoardModel(board, code);
    const std::string expected = nv::plist::toXml(UIToolManager::boardModelToDic(board));
    for (const ScreenSlot* slot : singleSlots(code)) {
        const auto path = boardfiles::slotFile(*slot);
        if (!path)
            continue;
        auto written = nv::files::read(*path);
        if (!written || std::string(written->begin(), written->end()) != expected)
            throw WriteError("could not write the " + std::string(slot->name) + " slot file " + *path);
    }
}

void saveSetting(std::string_view key, const std::string& value)
{
    auto& settings = MMLocalSettingManager::shared();
    settings.saveValue(value, std::string(key));
    if (settings.getValueForKey(key) != value)
        throw WriteError("could not write " + std::string(key) + " into the device's settings");
}

void raiseRefreshFlags(long code)
{
    for (const ScreenSlot* slot : singleSlots(code))
        saveSetting(slot->needRefreshKey, "1");
}

void show(const std::vector<std::string>& arguments, const std::string&)
{
    const long code = slotCode(arguments[0], "slots show");
    if (code == UIBoardSlotAll)
        throw CommandError("slots show: choose one slot, not all");
    const auto board = UIToolManager::getModelForSlot(code);
    if (!board->isValid())
        std::cerr << "nivoractl: the " << slotName(code) << " slot holds no board (its readers get the empty board)\n";
    std::cout << nv::plist::toXml(UIToolManager::boardModelToDic(*board));
}

// As the board editor's apply actions: the board goes into the slot file or files and
// the slot's needs-refresh flag (every flag for all) is set.
void apply(const std::vector<std::string>& arguments, const std::string&)
{
    const auto board = libraryBoard(arguments[0], "slots apply");
    const long code = slotCode(arguments[1], "slots apply");
    checkMessagingApp(code, "slots apply");
    writeBoard(*board, code);
    raiseRefreshFlags(code);
    std::cout << "applied " << arguments[0] << " to " << slotName(code) << "\n";
}

// As the panel's clear dialog: the empty board (uuid "") and the flag; for the call
// screen only the two general call videos are emptied; for all, every slot, every
// flag and both call videos.
void clear(const std::vector<std::string>& arguments, const std::string&)
{
    const long code = slotCode(arguments[0], "slots clear");
    if (code != UIBoardSlotCall) {
        checkMessagingApp(code, "slots clear");
        UIBoardModel empty;
        empty.uuid = "";
        writeBoard(empty, code);
        raiseRefreshFlags(code);
    }
    if (code == UIBoardSlotCall || code == UIBoardSlotAll) {
        saveSetting(MMSettingKey::incomingCallUrl, "");
        saveSetting(MMSettingKey::outgoingCallUrl, "");
    }
    std::cout << "cleared " << slotName(code) << "\n";
}

constexpr Command kCommands[] = {
    {"show", "SLOT", 1,
     "prints the board the slot's extension reads, as a property list (the empty board, with a\n"
     "note, when the slot holds none)",
     show},
    {"apply", "UUID SLOT", 2,
     "writes the library's board with that uuid into the slot's file (every slot's for all) and\n"
     "sets the slot's needs-refresh flag, as the board editor applies a board",
     apply},
    {"clear", "SLOT", 1,
     "as the panel's clear dialog: writes the empty board and sets the flag; for call it only\n"
     "empties the two general call videos; for all it does both for every slot",
     clear},
};

} // namespace

const CommandGroup slotCommands{"slots", "the boards applied to the screen slots", kCommands, true, slotChoices};

} // namespace nivoractl
