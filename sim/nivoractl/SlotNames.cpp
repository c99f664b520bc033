#include "sim/nivoractl/SlotNames.h"

#include "model/UIToolManager.h"
#include "sim/nivoractl/CommandGroup.h"

#include <string>

namespace nivoractl {
namespace {

struct SlotName {
    std::string_view name;
    long code;
};
constexpr SlotName kSlots[] = {
    {"all", UIBoardSlotAll},           {"home", UIBoardSlotHome},         {"lock", UIBoardSlotLock},
    {"cc", UIBoardSlotControlCenter},  {"settings", UIBoardSlotSettings}, {"wechat", UIBoardSlotWeChat},
    {"call", UIBoardSlotCall},
};

} // namespace

long slotCode(std::string_view text, std::string_view command)
{
    for (const auto& slot : kSlots)
        if (text == slot.name || text == std::to_string(slot.code))
            return slot.code;
    throw CommandError(std::string(command) + ": unknown slot '" + std::string(text)
                       + "' (expected home, lock, cc, settings, wechat, call, all or -1 to 5)");
}

std::string_view slotName(long code)
{
    for (const auto& slot : kSlots)
        if (slot.code == code)
            return slot.name;
    return "?";
}

} // namespace nivoractl
