#pragma once
// The command groups that need more than the core platform (a device's processes and
// bus, the renderer, media) are built into a module beside nivoractl and loaded only
// when one of them is asked for: a command on the device's data (settings, boards,
// slots, notify) starts with the core platform's libraries alone, not with the
// graphics, text layout and media libraries a render or a device boot needs.

#include "sim/nivoractl/CommandGroup.h"

#include <cstddef>
#include <span>

namespace nivoractl {

using CommandGroups = std::span<const CommandGroup* const>;

// The function the module gives its groups by, looked up by this name: it returns
// them and sets their number. It also makes the module's own copy of the system's
// code write as the panel does, as nivoractl does.
inline constexpr const char* kModuleEntryName = "nivoractlModuleGroups";
using ModuleEntry = const CommandGroup* const* (*)(size_t* count);

// The module's groups, loaded at the first call from the folder of the running
// program. Throws std::runtime_error when the module cannot be loaded.
CommandGroups moduleGroups();

} // namespace nivoractl
