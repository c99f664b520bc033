/*
 * Translates between the slot words a user types and the slot codes. Names and codes come from
 * nivora::kScreenSlots, so the help and error texts follow that table. "all" is handled apart from
 * the table in both directions.
 */
#include "sim/nivoractl/SlotNames.h"

#include "model/ScreenSlots.h"
#include "sim/nivoractl/CommandGroup.h"

#include <string>

namespace nivoractl {
namespace {

constexpr std::string_view kEverySlot = "all";

// "home, lock, cc, settings, wechat, call, all or the code -1 to 5", or without "all".
std::string choices(bool withEverySlot)
{
    std::string names;
    // The last slot is recognised by its address; without "all" to follow, it gets a space instead
    // of a comma.
    for (const auto& slot : nivora::kScreenSlots)
        names += std::string(slot.name) + (&slot == &nivora::kScreenSlots.back() && !withEverySlot ? " " : ", ");
    if (withEverySlot)
        names += std::string(kEverySlot) + " ";
    // The ends of the range are the table's first and last codes, so the table must stay in order
    // of code.
    return names + "or the code " + std::to_string(withEverySlot ? UIBoardSlotAll : nivora::kScreenSlots.front().code)
        + " to " + std::to_string(nivora::kScreenSlots.back().code);
}

} // namespace

long slotCode(std::string_view text, std::string_view command)
{
    if (text == kEverySlot || text == std::to_string(UIBoardSlotAll))
        return UIBoardSlotAll;
    // Compared as text, with no number parsed, so a different spelling of a code is not accepted.
    for (const auto& slot : nivora::kScreenSlots)
        if (text == slot.name || text == slot.identifier)
            return slot.code;
    throw CommandError(std::string(command) + ": unknown slot '" + std::string(text) + "' (expected " + choices(true)
                       + ")");
}

std::string slotChoices()
{
    return "  SLOT is one of " + choices(true) + "\n";
}

std::string singleSlotChoices()
{
    return "  SLOT is one of " + choices(false) + "\n";
}

std::string_view slotName(long code)
{
    if (code == UIBoardSlotAll)
        return kEverySlot;
    const auto* slot = nivora::screenSlotForCode(code);
    return slot ? slot->name : "?";
}

} // namespace nivoractl
