#include "sim/nivoractl/SlotNames.h"

#include "model/ScreenSlots.h"
#include "sim/nivoractl/CommandGroup.h"

#include <string>

namespace nivoractl {
namespace {

constexpr std::string_view kEverySlot = "all";

} // namespace

long slotCode(std::string_view text, std::string_view command)
{
    if (text == kEverySlot || text == std::to_string(UIBoardSlotAll))
        return UIBoardSlotAll;
    std::string names;
    for (const auto& slot : nivora::kScreenSlots) {
        if (text == slot.name || text == slot.identifier)
            return slot.code;
        names += std::string(slot.name) + ", ";
    }
    throw CommandError(std::string(command) + ": unknown slot '" + std::string(text) + "' (expected " + names
                       + std::string(kEverySlot) + " or -1 to " + std::to_string(nivora::kScreenSlots.size() - 1) + ")");
}

std::string_view slotName(long code)
{
    if (code == UIBoardSlotAll)
        return kEverySlot;
    const auto* slot = nivora::screenSlotForCode(code);
    return slot ? slot->name : "?";
}

} // namespace nivoractl
