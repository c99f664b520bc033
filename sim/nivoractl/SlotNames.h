#pragma once
// The names by which nivoractl's commands take screen slots: the slot table's names
// (home, lock, cc, settings, wechat, call), all, or the slot code -1 to 5.

#include <string>
#include <string_view>

namespace nivoractl {

// The slot code of a name or code text; CommandError naming `command` otherwise.
long slotCode(std::string_view text, std::string_view command);
// The name of a slot code ("?" for none).
std::string_view slotName(long code);
// The help line that lists what SLOT may be, with and without "all".
std::string slotChoices();
std::string singleSlotChoices();

} // namespace nivoractl
