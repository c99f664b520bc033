// The entry of nivoractl's module of device and render commands (see CommandModule.h).

#include "model/NivoraDeliverable.h"
#include "sim/nivoractl/CommandModule.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) nivoractl::CommandGroups nivoractlModuleGroups()
{
    using namespace nivoractl;
    static const CommandGroup* const groups[] = {&busCommands, &renderCommands, &deviceCommands, &demoCommands};
    NivoraSetDeliverable(NivoraDeliverable::panel);
    return groups;
}

static_assert(std::is_same_v<decltype(&nivoractlModuleGroups), nivoractl::ModuleEntry>,
              "the entry has the type nivoractl looks it up as");
