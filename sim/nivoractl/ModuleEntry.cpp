// The entry of nivoractl's module of device and render commands (see CommandModule.h).

#include "model/NivoraDeliverable.h"
#include "sim/nivoractl/CommandModule.h"

#include <iterator>
#include <type_traits>

// C linkage keeps the name unmangled and default visibility exports it, so it can be found by name
// in the loaded module; the array's length goes out through count.
extern "C" __attribute__((visibility("default"))) const nivoractl::CommandGroup* const* nivoractlModuleGroups(size_t* count)
{
    using namespace nivoractl;
    // Static, because the caller keeps using the array after the return.
    static const CommandGroup* const groups[] = {&busCommands, &renderCommands, &deviceCommands, &demoCommands};
    NivoraSetDeliverable(NivoraDeliverable::panel);
    *count = std::size(groups);
    return groups;
}

static_assert(std::is_same_v<decltype(&nivoractlModuleGroups), nivoractl::ModuleEntry>,
              "the entry has the type nivoractl looks it up as");
